// The columns of a catalogue spreadsheet, found by their headers as schools write them: case,
// blanks and punctuation do not matter, and each field has the names in common use.

const headerNames = Object.freeze({
  title: ['judul', 'judul buku', 'title'],
  author: ['pengarang', 'penulis', 'pengarang penulis', 'author'],
  publisher: ['penerbit', 'publisher'],
  year_published: ['tahun', 'tahun terbit', 'year'],
  isbn: ['isbn', 'nomor isbn', 'no isbn'],
  ddc_code: ['ddc', 'klasifikasi', 'klasifikasi ddc', 'kode ddc', 'kelas ddc'],
  call_number: ['nomor panggil', 'no panggil', 'nomor panggil call no', 'call number', 'call no'],
  total_copies: ['eksemplar', 'jumlah eksemplar', 'total eksemplar', 'jumlah', 'jml eksemplar'],
  shelf_location: ['lokasi rak', 'rak', 'lokasi'],
});

/** The fields of an import row, in the order the preview shows them. */
export const importFields = Object.freeze(Object.keys(headerNames));

/** A header as compared: lower case, every run of blanks and punctuation one space. */
export function headerKey(text) {
  return String(text ?? '')
    .toLowerCase()
    .replace(/[^\p{L}\p{N}]+/gu, ' ')
    .trim();
}

const fieldOfHeader = new Map(
  Object.entries(headerNames).flatMap(([field, names]) => names.map((name) => [name, field])),
);

/**
 * The column of each field named in `headerRow` ({ title: 0, isbn: 3, ... }); a field's first
 * column counts, a header that names no field is left out.
 */
export function columnsOf(headerRow) {
  const columns = {};
  headerRow.forEach((cell, index) => {
    const field = fieldOfHeader.get(headerKey(cell));
    if (field && columns[field] === undefined) columns[field] = index;
  });
  return columns;
}
