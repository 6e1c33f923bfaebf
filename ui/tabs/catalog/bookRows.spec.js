import { describe, expect, it } from 'vitest';
import { rowNumber, rowTexts } from './bookRows.js';

describe('row number', () => {
  it.each([
    [1, 0, 1],
    [1, 14, 15],
    [2, 0, 16],
    [3, 4, 35],
  ])('page %i position %i → %i', (page, position, number) => {
    expect(rowNumber(page, 15, position)).toBe(number);
  });
});

// A book record as the catalogue gets it, every text empty and no copies.
const blank = {
  callNumber: '',
  ownDdcCode: '',
  shelfLocation: '',
  category: '',
  author: '',
  publisher: '',
  yearPublished: '',
  isbn: '',
  availableCopies: null,
  totalCopies: 0,
};

describe('row texts', () => {
  it('a full record', () => {
    expect(
      rowTexts({
        ...blank,
        callNumber: '813 HIR l',
        ownDdcCode: '813',
        shelfLocation: 'Rak H-02',
        category: 'Novel',
        author: 'Andrea Hirata',
        publisher: 'Bentang',
        yearPublished: '2005',
        isbn: '978-979',
        availableCopies: 2,
        totalCopies: 5,
      }),
    ).toEqual({
      callNumber: '813 HIR l',
      shelf: 'Rak: Rak H-02',
      category: 'Novel',
      author: 'Andrea Hirata',
      publisher: 'Bentang',
      year: '2005',
      isbn: '978-979',
      copies: '2 / 5',
      onShelf: true,
    });
  });

  it.each([
    ['call number falls back to the DDC code', { ownDdcCode: '297' }, 'callNumber', '297'],
    ['no call number nor code is a dash', {}, 'callNumber', '-'],
    ['no shelf place, no shelf line', {}, 'shelf', ''],
    ['no category is Umum', {}, 'category', 'Umum'],
    ['no author is a dash', {}, 'author', '-'],
    ['no publisher is a dash', {}, 'publisher', '-'],
    ['no year is a dash', {}, 'year', '-'],
    ['no ISBN is a dash', {}, 'isbn', '-'],
    ['no copy on the shelf', { availableCopies: 0, totalCopies: 3 }, 'onShelf', false],
    ['an unknown count is no copy on the shelf', { availableCopies: null, totalCopies: 3 }, 'onShelf', false],
    ['copies pill', { availableCopies: 0, totalCopies: 3 }, 'copies', '0 / 3'],
    ['copies pill of unknown counts', {}, 'copies', '0 / 0'],
  ])('%s', (_, fields, key, value) => {
    expect(rowTexts({ ...blank, ...fields })[key]).toBe(value);
  });
});
