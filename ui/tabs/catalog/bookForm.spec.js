import { describe, expect, it } from 'vitest';
import { addBody, editBody, editValues, titleProblem } from './bookForm.js';

const typed = {
  title: '  Laskar Pelangi ',
  author: ' Andrea Hirata',
  publisher: 'Bentang ',
  call_number: ' 813 HIR l ',
  ddc_code: '813 ',
  total_copies: '3',
  isbn: ' 978-979-3062-79-2 ',
  shelf_location: ' Rak H-02',
};

describe('add body', () => {
  it('sends every field without the blanks at its ends', () => {
    expect(addBody(typed)).toEqual({
      title: 'Laskar Pelangi',
      author: 'Andrea Hirata',
      publisher: 'Bentang',
      call_number: '813 HIR l',
      ddc_code: '813',
      total_copies: 3,
      isbn: '978-979-3062-79-2',
      shelf_location: 'Rak H-02',
    });
  });

  it('sends empty fields as empty texts', () => {
    expect(addBody({ title: 'Judul', total_copies: '1' })).toEqual({
      title: 'Judul',
      author: '',
      publisher: '',
      call_number: '',
      ddc_code: '',
      total_copies: 1,
      isbn: '',
      shelf_location: '',
    });
  });

  it.each([
    ['', 1],
    ['  ', 1],
    ['4', 4],
    ['0', 0],
    ['-2', -2],
    ['1.5', 1.5],
  ])('copies field %j sends total_copies %j', (field, copies) => {
    expect(addBody({ ...typed, total_copies: field }).total_copies).toBe(copies);
    expect(editBody({ ...typed, total_copies: field }).total_copies).toBe(copies);
  });
});

describe('edit body', () => {
  it('leaves ISBN and shelf place out', () => {
    const body = editBody(typed);
    expect(Object.keys(body).sort()).toEqual([
      'author',
      'call_number',
      'ddc_code',
      'publisher',
      'title',
      'total_copies',
    ]);
    expect(body.title).toBe('Laskar Pelangi');
  });
});

describe('edit values', () => {
  const hostile = '"><img src=x onerror=alert(1)>';
  const record = { title: '', author: '', publisher: '', callNumber: '', ownDdcCode: '', totalCopies: 0 };

  it.each([
    [
      "the record's values exactly, quotes and tags included",
      { title: hostile, author: "O'Hara", publisher: 'P', callNumber: '813 <b>', ownDdcCode: '813', totalCopies: 4 },
      { title: hostile, author: "O'Hara", publisher: 'P', call_number: '813 <b>', ddc_code: '813', total_copies: 4 },
    ],
    [
      'empty fields empty, no copies one',
      { title: 'T' },
      { title: 'T', author: '', publisher: '', call_number: '', ddc_code: '', total_copies: 1 },
    ],
  ])('%s', (_, fields, values) => {
    expect(editValues({ ...record, ...fields })).toEqual(values);
  });
});

describe('title check', () => {
  it.each([
    ['', 'Judul buku wajib diisi'],
    ['   ', 'Judul buku wajib diisi'],
    [undefined, 'Judul buku wajib diisi'],
    [' a ', ''],
  ])('title %j → %j', (title, problem) => {
    expect(titleProblem({ title })).toBe(problem);
  });
});
