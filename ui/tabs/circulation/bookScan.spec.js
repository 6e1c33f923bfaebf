import { describe, expect, it } from 'vitest';
import {
  basketCode,
  basketEntryFrom,
  bookFromAnswer,
  candidatesFromAnswer,
  copyFromAnswer,
  isCopyInBasket,
  isInBasket,
  isOutOfStock,
  refusalBeforeLookup,
  unavailableCopy,
} from './bookScan.js';

const member = { id: 5, name: 'Ani' };
const inBasket = { id: 40, call_number: '320 LES c', barcode: 'BK-00400', qr_code: 'KAWIRA-BK-00400', isbn: '978-602' };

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
    expect(isInBasket([{ id: 'B-7' }], 'B-7')).toBe(true);
  });

  it('the scanned copy matches; an entry without a copy never matches an empty code', () => {
    expect(isInBasket([{ ...inBasket, copy_barcode: 'INV-000004' }], 'INV-000004')).toBe(true);
    expect(isInBasket([{ ...inBasket, copy_barcode: '' }], 'INV-000004')).toBe(false);
  });
});

describe('the scanned copy', () => {
  it.each([
    ['named beside the book', { book: { id: 1 }, copy_barcode: 'INV-1' }, 'INV-1'],
    ['named on the book', { book: { id: 1, copy_barcode: 'INV-2' } }, 'INV-2'],
    ['a title code', { book: { id: 1, copy_barcode: '' }, copy_barcode: '' }, ''],
    ['no answer', null, ''],
  ])('%s -> %j', (_, data, copy) => {
    expect(copyFromAnswer(data)).toBe(copy);
    expect(basketEntryFrom(data)?.copy_barcode ?? '').toBe(copy);
  });

  it('the entry keeps the whole book record', () => {
    expect(basketEntryFrom({ book: { id: 1, title: 'T', barcode: 'B' }, copy_barcode: 'INV-1' })).toEqual({
      id: 1,
      title: 'T',
      barcode: 'B',
      copy_barcode: 'INV-1',
    });
    expect(basketEntryFrom({})).toEqual({});
    expect(basketEntryFrom(undefined)).toBeNull();
  });

  it.each([
    [[{ copy_barcode: 'INV-1' }], 'INV-1', true],
    [[{ copy_barcode: 'INV-1' }], 'INV-2', false],
    [[{ copy_barcode: '' }], '', false],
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
    expect(isOutOfStock(book)).toBe(expected);
  });
});

describe('bookFromAnswer', () => {
  it.each([
    [{ book: { id: 1 }, copy_barcode: '' }, { id: 1 }],
    [
      { id: 2, title: 'T' },
      { id: 2, title: 'T' },
    ],
    [
      { book: null, id: 3 },
      { book: null, id: 3 },
    ],
    [undefined, null],
    [null, null],
    ['', null],
  ])('%j -> %j', (data, expected) => {
    expect(bookFromAnswer(data)).toEqual(expected);
  });
});

describe('basketCode', () => {
  it.each([
    [inBasket, '320 LES c'],
    [{ ...inBasket, copy_barcode: 'INV-000004' }, 'INV-000004'],
    [{ qr_code: 'Q', barcode: 'B', isbn: 'I' }, 'Q'],
    [{ call_number: '', barcode: 'B', isbn: 'I' }, 'B'],
    [{ isbn: 'I' }, 'I'],
    [{}, '-'],
  ])('%j -> %s', (book, code) => {
    expect(basketCode(book)).toBe(code);
  });
});

describe('a code of several titles', () => {
  const candidates = [
    { id: 11, title: 'Matematika 7' },
    { id: 12, title: 'Matematika 8' },
  ];

  it.each([
    [{ candidates }, candidates],
    [{ candidates: [] }, null],
    [{ book: { id: 1 } }, null],
    [null, null],
  ])('candidatesFromAnswer(%j)', (data, expected) => {
    expect(candidatesFromAnswer(data)).toEqual(expected);
  });

  it('names no single book, so nothing is lent on a guess', () => {
    expect(bookFromAnswer({ candidates })).toBeNull();
    expect(basketEntryFrom({ candidates })).toBeNull();
  });
});

describe('unavailableCopy', () => {
  const copy = (status) => ({
    barcode: 'INV-00012',
    status,
    borrower_name: null,
    borrower_class: null,
    due_date: null,
  });

  it.each([
    ['borrowed', copy('borrowed')],
    ['lost', copy('lost')],
    ['available', null],
  ])('a copy %s', (status, expected) => {
    expect(unavailableCopy({ book: { id: 1 }, copy: copy(status) })).toEqual(expected);
  });

  it('a code that names no copy', () => {
    expect(unavailableCopy({ book: { id: 1 } })).toBeNull();
    expect(unavailableCopy(null)).toBeNull();
  });
});
