import { describe, expect, it } from 'vitest';
import { bookRecord, bookScanRecord } from '../../api/records.js';
import {
  basketCode,
  basketEntryFrom,
  isCopyInBasket,
  isInBasket,
  isOutOfStock,
  refusalBeforeLookup,
} from './bookScan.js';

const member = { id: 5, name: 'Ani' };
const inBasket = bookRecord({
  id: 40,
  call_number: '320 LES c',
  barcode: 'BK-00400',
  qr_code: 'KAWIRA-BK-00400',
  isbn: '978-602',
});

describe('refusalBeforeLookup: the first test that applies wins', () => {
  it.each([
    ['an empty code', { code: '' }, 'blank'],
    ['an empty code even without a member', { code: '', member: null }, 'blank'],
    ['no member', { member: null }, 'noMember'],
    ['no member even when the basket is full', { member: null, activeLoans: [{}, {}, {}] }, 'noMember'],
    ['two loans out, quota 3: the first book passes', { activeLoans: [{}, {}] }, null],
    ['two loans out and one in the basket, quota 3', { activeLoans: [{}, {}], basket: [inBasket] }, 'quota'],
    [
      'a duplicate at the quota gets the quota',
      { activeLoans: [{}, {}], basket: [inBasket], code: 'BK-00400' },
      'quota',
    ],
    ['a duplicate below the quota', { code: 'BK-00400', basket: [inBasket] }, 'duplicate'],
    ['a quota of 0 refuses at once', { borrowQuota: 0 }, 'quota'],
  ])('%s', (_, overrides, expected) => {
    const input = { code: 'BK-1', member, activeLoans: [], basket: [], borrowQuota: 3, ...overrides };
    expect(refusalBeforeLookup(input)).toBe(expected);
  });
});

describe('isInBasket compares the scanned code with the entries codes exactly', () => {
  it.each([
    ['320 LES c', true],
    ['BK-00400', true],
    ['KAWIRA-BK-00400', true],
    ['bk-00400', false],
    ['978-602', false],
    ['40', false],
  ])('%s -> %s', (code, expected) => {
    expect(isInBasket([inBasket], code)).toBe(expected);
  });

  it('a string id matches', () => {
    expect(isInBasket([bookRecord({ id: 'B-7' })], 'B-7')).toBe(true);
  });

  it('the scanned copy matches; an entry without a copy never matches an empty code', () => {
    expect(isInBasket([{ ...inBasket, copyBarcode: 'INV-000004' }], 'INV-000004')).toBe(true);
    expect(isInBasket([{ ...inBasket, copyBarcode: '' }], 'INV-000004')).toBe(false);
  });
});

describe('the scanned copy', () => {
  it.each([
    ['named', { book: { id: 1 }, copy_barcode: 'INV-1' }, 'INV-1'],
    ['a title code', { book: { id: 1 } }, undefined],
  ])('%s: the entry carries it', (_, data, copy) => {
    expect(basketEntryFrom(bookScanRecord(data)).copyBarcode).toBe(copy);
  });

  it('the entry is the book record; no book, no entry', () => {
    const scan = bookScanRecord({ book: { id: 1, title: 'T', barcode: 'B' }, copy_barcode: 'INV-1' });
    expect(basketEntryFrom(scan)).toEqual({ ...scan.book, copyBarcode: 'INV-1' });
    expect(basketEntryFrom(bookScanRecord(undefined))).toBeNull();
    expect(basketEntryFrom(bookScanRecord({ candidates: [{ id: 11 }, { id: 12 }] }))).toBeNull();
  });

  it.each([
    [[{ copyBarcode: 'INV-1' }], 'INV-1', true],
    [[{ copyBarcode: 'INV-1' }], 'INV-2', false],
    [[{ copyBarcode: '' }], '', false],
    [[{}], undefined, false],
  ])('isCopyInBasket(%j, %j) -> %s', (basket, copy, expected) => {
    expect(isCopyInBasket(basket, copy)).toBe(expected);
  });
});

describe('isOutOfStock', () => {
  it.each([
    ['0 copies', { available_copies: 0 }, true],
    ['null copies', { available_copies: null }, true],
    ['negative copies', { available_copies: -1 }, true],
    ['"0" as text', { available_copies: '0' }, true],
    ['no such field', {}, false],
    ['one copy', { available_copies: 1 }, false],
    ['"2" as text', { available_copies: '2' }, false],
  ])('%s -> %s', (_, book, expected) => {
    expect(isOutOfStock(bookRecord(book))).toBe(expected);
  });
});

describe('basketCode', () => {
  it.each([
    [inBasket, '320 LES c'],
    [{ ...inBasket, copyBarcode: 'INV-000004' }, 'INV-000004'],
    [bookRecord({ qr_code: 'Q', barcode: 'B', isbn: 'I' }), 'Q'],
    [bookRecord({ call_number: '', barcode: 'B', isbn: 'I' }), 'B'],
    [bookRecord({ isbn: 'I' }), 'I'],
    [bookRecord({}), '-'],
  ])('%j -> %s', (book, code) => {
    expect(basketCode(book)).toBe(code);
  });
});
