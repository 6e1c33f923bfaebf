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

describe('row texts', () => {
  it('a full record', () => {
    expect(
      rowTexts({
        call_number: '813 HIR l',
        ddc_code: '813',
        shelf_location: 'Rak H-02',
        category: 'Novel',
        ddc_class_name: 'Kesusastraan',
        author: 'Andrea Hirata',
        publisher: 'Bentang',
        year_published: 2005,
        isbn: '978-979',
        available_copies: 2,
        total_copies: 5,
      }),
    ).toEqual({
      callNumber: '813 HIR l',
      shelf: 'Rak: Rak H-02',
      category: 'Novel',
      author: 'Andrea Hirata',
      publisher: 'Bentang',
      year: 2005,
      isbn: '978-979',
      copies: '2 / 5',
      onShelf: true,
    });
  });

  it.each([
    ['call number falls back to the DDC code', { ddc_code: '297' }, 'callNumber', '297'],
    ['no call number nor code is a dash', { call_number: '' }, 'callNumber', '-'],
    ['no shelf place, no shelf line', {}, 'shelf', ''],
    ['category falls back to the class name', { ddc_class_name: 'Agama' }, 'category', 'Agama'],
    ['no category nor class name is Umum', {}, 'category', 'Umum'],
    ['no author is a dash', { author: null }, 'author', '-'],
    ['no publisher is a dash', {}, 'publisher', '-'],
    ['no year is a dash', {}, 'year', '-'],
    ['no ISBN is a dash', {}, 'isbn', '-'],
    ['no copy on the shelf', { available_copies: 0, total_copies: 3 }, 'onShelf', false],
    ['copies pill', { available_copies: 0, total_copies: 3 }, 'copies', '0 / 3'],
  ])('%s', (_, book, key, value) => {
    expect(rowTexts(book)[key]).toBe(value);
  });
});
