// Reads a chosen CSV or XLSX file into a table (an array of rows of cells). The readers are
// loaded as their own chunks the first time a file is read, since most sessions never import.
// XLSX: read-excel-file's universal build (no Web Worker, which the embedded origin may not
// start); CSV: Papa Parse, which detects the delimiter (schools' spreadsheets save with ; too).

const XLSX_MAGIC = [0x50, 0x4b, 0x03, 0x04]; // a zip archive

const isXlsx = (bytes) => XLSX_MAGIC.every((byte, i) => bytes[i] === byte);

// Spreadsheets from Windows often save CSV in the ANSI code page; UTF-8 is tried first.
function decodeText(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('windows-1252').decode(bytes);
  }
}

/**
 * The table of `bytes`, the content of a file named `name`. Rejects with an Indonesian message
 * when the file is neither a readable XLSX workbook nor CSV text.
 */
export async function readSpreadsheet(bytes, name) {
  if (isXlsx(bytes)) {
    const { readSheet } = await import('read-excel-file/universal');
    try {
      return await readSheet(bytes);
    } catch (error) {
      throw new Error(`Berkas Excel "${name}" tidak dapat dibaca: ${error.message}`, { cause: error });
    }
  }
  if (/\.xlsx?$/i.test(name)) {
    throw new Error(
      `Berkas "${name}" bukan buku kerja Excel (.xlsx) yang dapat dibaca. Simpan ulang sebagai .xlsx atau .csv.`,
    );
  }
  const { default: Papa } = await import('papaparse');
  const parsed = Papa.parse(decodeText(bytes).replace(/^\uFEFF/, ''), { skipEmptyLines: 'greedy' });
  return parsed.data;
}
