import { describe, expect, it } from 'vitest';
import { bookRecord, bookScanRecord } from '../../api/records.js';
import { isTitleInBasket, requestedTitleRecord } from './requestedTitle.js';

const handOver = { titleId: 7, title: 'Laskar Pelangi', callNumber: '813 HIR l' };
const laskar = { id: 7, title: 'Laskar Pelangi', author: 'Andrea Hirata', available_copies: 2 };
const other = { id: 8, title: 'Laskar Pelangi (Edisi Sekolah)', author: 'Andrea Hirata' };

describe('requestedTitleRecord', () => {
  it.each([
    ['the one title the call number names', { book: laskar }, laskar],
    ['that title among several', { candidates: [other, laskar] }, laskar],
    ['an id written as text', { book: { ...laskar, id: '7' } }, { ...laskar, id: '7' }],
    [
      'the request itself when the lookup names another title',
      { book: other },
      { id: 7, title: 'Laskar Pelangi', call_number: '813 HIR l' },
    ],
  ])('%s', (_, data, record) => {
    expect(requestedTitleRecord(bookScanRecord(data), handOver)).toEqual(bookRecord(record));
  });

  it('the request itself without a lookup', () => {
    expect(requestedTitleRecord(null, handOver)).toEqual(
      bookRecord({ id: 7, title: 'Laskar Pelangi', call_number: '813 HIR l' }),
    );
  });
});

describe('isTitleInBasket', () => {
  it.each([
    [[bookRecord({ id: 7 })], 7, true],
    [[bookRecord({ id: 9, book_id: 7 })], '7', true],
    [[bookRecord({ id: 8 })], 7, false],
    [[], 7, false],
  ])('%j holds title %j: %s', (basket, titleId, expected) => {
    expect(isTitleInBasket(basket, titleId)).toBe(expected);
  });
});
