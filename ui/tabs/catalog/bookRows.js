// What one row of the catalogue table shows for a book.

/** The running number of the row at `position` (from 0) on page `page`. */
export function rowNumber(page, perPage, position) {
  return (page - 1) * perPage + position + 1;
}

const present = (value) => value !== null && value !== undefined && value !== '';
const firstOf = (fallback, ...values) => values.find(present) ?? fallback;

/** The row's texts: call number chip, shelf line, category line and the dashes of missing fields. */
export function rowTexts(book) {
  return {
    callNumber: firstOf('-', book.call_number, book.ddc_code),
    shelf: present(book.shelf_location) ? `Rak: ${book.shelf_location}` : '',
    category: firstOf('Umum', book.category, book.ddc_class_name),
    author: firstOf('-', book.author),
    publisher: firstOf('-', book.publisher),
    year: firstOf('-', book.year_published),
    isbn: firstOf('-', book.isbn),
    copies: `${book.available_copies ?? 0} / ${book.total_copies ?? 0}`,
    onShelf: Number(book.available_copies) > 0,
  };
}
