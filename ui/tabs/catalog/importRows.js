// A catalogue spreadsheet's table turned into rows the operator can check before importing:
// each row's values, its faults (one per field at most, in the operator's words) and the
// totals. The service checks the same again and has the last word.
import { isbnToEan13 } from '../labels/isbn.js';
import { columnsOf, importFields } from './importColumns.js';

export const MAX_COPIES_PER_ROW = 50;
export const MAX_IMPORT_ROWS = 5000;
const MAX_TEXT = 500;
const MAX_CALL_NUMBER = 50;

const cellText = (cell) => {
  if (cell === null || cell === undefined) return '';
  if (cell instanceof Date) return String(cell.getUTCFullYear());
  return String(cell).trim();
};

const isBlankRow = (cells) => cells.every((cell) => cellText(cell) === '');

function yearFault(year, currentYear) {
  if (year === '') return '';
  if (!/^\d{4}$/.test(year)) return 'Tahun terbit harus empat angka';
  const value = Number(year);
  if (value < 1450 || value > currentYear + 1) return `Tahun terbit harus antara 1450 dan ${currentYear + 1}`;
  return '';
}

function copiesFault(copies) {
  if (!/^\d+$/.test(copies)) return 'Jumlah eksemplar harus bilangan bulat';
  const value = Number(copies);
  if (value < 1 || value > MAX_COPIES_PER_ROW) return `Jumlah eksemplar harus 1 sampai ${MAX_COPIES_PER_ROW}`;
  return '';
}

const DDC_CODE = /^\d{3}(\.\d+)?$/;

// A call number opens with the class it is shelved under, unless it opens with a letter ("R 813"
// for reference works, "F" for fiction).
function callNumberFault(callNumber, ddcCode) {
  if (callNumber.length > MAX_CALL_NUMBER) return `Nomor panggil lebih dari ${MAX_CALL_NUMBER} karakter`;
  if (callNumber && DDC_CODE.test(ddcCode) && /^\d/.test(callNumber) && !callNumber.startsWith(ddcCode.slice(0, 3))) {
    return `Nomor panggil tidak diawali klasifikasi DDC ${ddcCode.slice(0, 3)}`;
  }
  return '';
}

/** The faults of one row's values as { field: text }; {} when the row can be imported. */
export function rowFaults(values, currentYear) {
  const faults = {
    title: values.title === '' ? 'Judul buku kosong' : '',
    author: values.author.length > MAX_TEXT ? `Pengarang lebih dari ${MAX_TEXT} karakter` : '',
    publisher: values.publisher.length > MAX_TEXT ? `Penerbit lebih dari ${MAX_TEXT} karakter` : '',
    year_published: yearFault(values.year_published, currentYear),
    isbn: values.isbn !== '' && isbnToEan13(values.isbn) === null ? 'ISBN tidak valid (angka pemeriksa salah)' : '',
    ddc_code:
      values.ddc_code !== '' && !DDC_CODE.test(values.ddc_code)
        ? 'Klasifikasi DDC harus tiga angka (mis. 813 atau 813.5)'
        : '',
    call_number: callNumberFault(values.call_number, values.ddc_code),
    total_copies: copiesFault(values.total_copies),
  };
  if (values.title.length > MAX_TEXT) faults.title = `Judul lebih dari ${MAX_TEXT} karakter`;
  return Object.fromEntries(Object.entries(faults).filter(([, fault]) => fault));
}

/**
 * The rows of a sheet's table (an array of rows, each an array of cells): the first row that is
 * not blank holds the headers, blank rows are passed over. Resolves to { rows, problem }: each row
 * { row (its number in the sheet, from 1), values, faults, sameIsbnAs }, where `sameIsbnAs` is the
 * number of an earlier sound row of the file with the same ISBN (its copies then go to that title),
 * else null; `problem` is why the file cannot be imported at all, '' when it can.
 */
export function readImportRows(table, currentYear) {
  const headerIndex = table.findIndex((cells) => !isBlankRow(cells));
  if (headerIndex < 0) return { rows: [], problem: 'Berkas kosong: tidak ada baris judul kolom maupun data buku.' };
  const columns = columnsOf(table[headerIndex]);
  if (columns.title === undefined) {
    return {
      rows: [],
      problem: 'Kolom "Judul" tidak ditemukan pada baris judul kolom. Baris pertama berkas harus memuat nama kolom.',
    };
  }
  const rows = [];
  const firstRowOfIsbn = new Map();
  for (let index = headerIndex + 1; index < table.length; index += 1) {
    const cells = table[index];
    if (isBlankRow(cells)) continue;
    const values = Object.fromEntries(
      importFields.map((field) => [field, columns[field] === undefined ? '' : cellText(cells[columns[field]])]),
    );
    if (values.total_copies === '') values.total_copies = '1';
    const faults = rowFaults(values, currentYear);
    const row = { row: index + 1, values, faults, sameIsbnAs: null };
    const isbn = isbnToEan13(values.isbn);
    if (isbn && Object.keys(faults).length === 0) {
      if (firstRowOfIsbn.has(isbn)) row.sameIsbnAs = firstRowOfIsbn.get(isbn);
      else firstRowOfIsbn.set(isbn, row.row);
    }
    rows.push(row);
  }
  if (rows.length === 0) return { rows, problem: 'Berkas tidak memuat satu pun baris buku di bawah judul kolom.' };
  if (rows.length > MAX_IMPORT_ROWS) {
    return {
      rows: [],
      problem: `Berkas memuat ${rows.length} baris buku; paling banyak ${MAX_IMPORT_ROWS} baris sekali impor. Bagi menjadi beberapa berkas.`,
    };
  }
  return { rows, problem: '' };
}

/** Whether the row can be sent. */
export const isSound = (row) => Object.keys(row.faults).length === 0;

/** The totals the preview shows: { rows, sound, faulty, copies (of the sound rows) }. */
export function importTotals(rows) {
  const sound = rows.filter(isSound);
  return {
    rows: rows.length,
    sound: sound.length,
    faulty: rows.length - sound.length,
    copies: sound.reduce((sum, row) => sum + Number(row.values.total_copies), 0),
  };
}

/** A sound row as the service takes it. */
export function wireRow(row) {
  return { row: row.row, ...row.values, total_copies: Number(row.values.total_copies) };
}

/** The rows in batches of `size`, in their order. */
export function batchesOf(rows, size) {
  const batches = [];
  for (let start = 0; start < rows.length; start += size) batches.push(rows.slice(start, start + size));
  return batches;
}
