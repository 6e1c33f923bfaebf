import { describe, expect, it } from 'vitest';
import writeExcelFile from 'write-excel-file/node';
import { readSpreadsheet } from './readSpreadsheet.js';

const bytes = (text) => new TextEncoder().encode(text);

describe('reading a chosen file', () => {
  it.each([
    ['commas', 'Judul,ISBN\r\n"Laskar, Pelangi",9789793062792\r\n'],
    ['semicolons', 'Judul;ISBN\n"Laskar, Pelangi";9789793062792\n'],
    ['a byte order mark', '\uFEFFJudul,ISBN\n"Laskar, Pelangi",9789793062792\n'],
  ])('reads CSV with %s', async (name, text) => {
    expect(await readSpreadsheet(bytes(text), 'buku.csv')).toEqual([
      ['Judul', 'ISBN'],
      ['Laskar, Pelangi', '9789793062792'],
    ]);
  });

  it('reads CSV saved in the Windows code page', async () => {
    const latin = new Uint8Array([...bytes('Judul\nCaf'), 0xe9, 0x0a]);
    expect(await readSpreadsheet(latin, 'buku.csv')).toEqual([['Judul'], ['Café']]);
  });

  it('reads the first sheet of an XLSX workbook with its numbers as numbers', async () => {
    const workbook = await writeExcelFile([
      ['Judul', 'Tahun', 'Eksemplar'],
      ['Bumi Manusia', 1980, 3],
    ]).toBuffer();
    expect(await readSpreadsheet(new Uint8Array(workbook), 'buku.xlsx')).toEqual([
      ['Judul', 'Tahun', 'Eksemplar'],
      ['Bumi Manusia', 1980, 3],
    ]);
  });

  it.each([
    ['a workbook that is no zip', bytes('bukan excel'), 'buku.xlsx', /bukan buku kerja Excel/],
    ['a broken zip', new Uint8Array([0x50, 0x4b, 0x03, 0x04, 1, 2, 3]), 'buku.xlsx', /tidak dapat dibaca/],
  ])('refuses %s with a message', async (name, content, fileName, message) => {
    await expect(readSpreadsheet(content, fileName)).rejects.toThrow(message);
  });
});
