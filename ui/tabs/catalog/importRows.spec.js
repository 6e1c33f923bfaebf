import { describe, expect, it } from 'vitest';
import { columnsOf, headerKey } from './importColumns.js';
import { batchesOf, importTotals, readImportRows, rowFaults, wireRow } from './importRows.js';

const YEAR = 2027;
const header = [
  'Judul Buku',
  'Pengarang / Penulis',
  'Penerbit',
  'Tahun Terbit',
  'ISBN',
  'Klasifikasi DDC',
  'Nomor Panggil',
  'Jumlah Eksemplar',
];
const sound = {
  title: 'Laskar Pelangi',
  author: 'Andrea Hirata',
  publisher: 'Bentang Pustaka',
  year_published: '2005',
  isbn: '978-979-3062-79-2',
  ddc_code: '813',
  call_number: '813 HIR l',
  total_copies: '3',
  shelf_location: '',
};

describe('columns', () => {
  it.each([
    ['JUDUL', 'judul'],
    ['  Pengarang / Penulis ', 'pengarang penulis'],
    ['Nomor Panggil (Call No)', 'nomor panggil call no'],
  ])('compares header %j as %j', (text, key) => {
    expect(headerKey(text)).toBe(key);
  });

  it('finds each field by its usual names, the first column of a field counting', () => {
    expect(columnsOf(['No', 'judul', 'ISBN', 'Rak', 'Eksemplar', 'Judul', 'Call Number', 'kode ddc'])).toEqual({
      title: 1,
      isbn: 2,
      shelf_location: 3,
      total_copies: 4,
      call_number: 6,
      ddc_code: 7,
    });
  });
});

describe('row faults', () => {
  it.each([
    ['a sound row', {}, {}],
    ['only a title', { ...Object.fromEntries(Object.keys(sound).map((k) => [k, ''])), total_copies: '1' }, null],
    ['an ISBN-10', { isbn: '0-306-40615-2' }, {}],
    ['a letter call number', { call_number: 'R HIR l' }, {}],
    ['fifty copies', { total_copies: '50' }, {}],
    ['next year', { year_published: '2028' }, {}],
    ['no title', { title: '' }, { title: 'Judul buku kosong' }],
    ['a long author', { author: 'a'.repeat(501) }, { author: 'Pengarang lebih dari 500 karakter' }],
    ['a two-digit year', { year_published: '05' }, { year_published: 'Tahun terbit harus empat angka' }],
    ['a year to come', { year_published: '2029' }, { year_published: 'Tahun terbit harus antara 1450 dan 2028' }],
    ['a wrong check digit', { isbn: '978-979-3062-79-3' }, { isbn: 'ISBN tidak valid (angka pemeriksa salah)' }],
    ['a short ISBN', { isbn: '97897930' }, { isbn: 'ISBN tidak valid (angka pemeriksa salah)' }],
    ['a DDC of letters', { ddc_code: 'fiksi' }, { ddc_code: 'Klasifikasi DDC harus tiga angka (mis. 813 atau 813.5)' }],
    [
      'a call number of another class',
      { call_number: '920 HIR l' },
      { call_number: 'Nomor panggil tidak diawali klasifikasi DDC 813' },
    ],
    ['no copies', { total_copies: '0' }, { total_copies: 'Jumlah eksemplar harus 1 sampai 50' }],
    ['51 copies', { total_copies: '51' }, { total_copies: 'Jumlah eksemplar harus 1 sampai 50' }],
    ['copies in words', { total_copies: 'dua' }, { total_copies: 'Jumlah eksemplar harus bilangan bulat' }],
    [
      'two faults at once',
      { title: '', isbn: '123' },
      { title: 'Judul buku kosong', isbn: 'ISBN tidak valid (angka pemeriksa salah)' },
    ],
  ])('%s', (name, change, faults) => {
    const values = faults === null ? { ...change, title: 'Judul Saja' } : { ...sound, ...change };
    expect(rowFaults(values, YEAR)).toEqual(faults ?? {});
  });
});

describe('reading a sheet', () => {
  it('reads the rows under the first header row with their sheet row numbers, blank rows passed over', () => {
    const table = [
      ['', ''],
      header,
      ['Laskar Pelangi', 'Andrea Hirata', 'Bentang', 2005, '978-979-3062-79-2', '813', '813 HIR l', 2],
      [null, '', null],
      ['Bumi Manusia', 'Pramoedya', 'Lentera', new Date(Date.UTC(1980, 0, 1)), '', '899.221', '899 PRA b', ''],
    ];
    const { rows, problem } = readImportRows(table, YEAR);
    expect(problem).toBe('');
    expect(rows.map((row) => row.row)).toEqual([3, 5]);
    expect(rows[0].values).toMatchObject({ year_published: '2005', total_copies: '2' });
    expect(rows[1].values).toMatchObject({ title: 'Bumi Manusia', year_published: '1980', total_copies: '1' });
    expect(rows[1].faults).toEqual({});
  });

  it('marks a later sound row with an ISBN seen before as adding copies to the earlier one', () => {
    const table = [
      ['Judul', 'ISBN'],
      ['Laskar Pelangi', '9789793062792'],
      ['Laskar Pelangi (rusak)', '978-979-3062-79-3'],
      ['Laskar Pelangi cetakan 2', '978-979-3062-79-2'],
    ];
    const { rows } = readImportRows(table, YEAR);
    expect(rows.map((row) => row.sameIsbnAs)).toEqual([null, null, 2]);
  });

  it.each([
    ['an empty file', [], 'Berkas kosong: tidak ada baris judul kolom maupun data buku.'],
    ['blank rows only', [['', null]], 'Berkas kosong: tidak ada baris judul kolom maupun data buku.'],
    [
      'no title column',
      [
        ['Pengarang', 'ISBN'],
        ['A', ''],
      ],
      'Kolom "Judul" tidak ditemukan pada baris judul kolom. Baris pertama berkas harus memuat nama kolom.',
    ],
    ['headers only', [header], 'Berkas tidak memuat satu pun baris buku di bawah judul kolom.'],
    [
      'too many rows',
      [['Judul'], ...Array.from({ length: 5001 }, (_, i) => [`Buku ${i}`])],
      'Berkas memuat 5001 baris buku; paling banyak 5000 baris sekali impor. Bagi menjadi beberapa berkas.',
    ],
  ])('refuses %s as a whole', (name, table, problem) => {
    expect(readImportRows(table, YEAR)).toEqual({ rows: [], problem });
  });
});

describe('totals, wire rows and batches', () => {
  const { rows } = readImportRows(
    [
      ['Judul', 'Eksemplar', 'ISBN'],
      ['A', 2, ''],
      ['', 1, ''],
      ['C', 3, '978-979-3062-79-2'],
    ],
    YEAR,
  );

  it('counts the rows, the sound and faulty ones and the copies of the sound ones', () => {
    expect(importTotals(rows)).toEqual({ rows: 3, sound: 2, faulty: 1, copies: 5 });
  });

  it('sends a row with its number and the copies as a number', () => {
    expect(wireRow(rows[2])).toEqual({
      row: 4,
      title: 'C',
      author: '',
      publisher: '',
      year_published: '',
      isbn: '978-979-3062-79-2',
      ddc_code: '',
      call_number: '',
      total_copies: 3,
      shelf_location: '',
    });
  });

  it('cuts the rows into batches in their order', () => {
    expect(batchesOf([1, 2, 3, 4, 5], 2)).toEqual([[1, 2], [3, 4], [5]]);
    expect(batchesOf([], 2)).toEqual([]);
  });
});
