// What one row of the catalogue table shows for a book.

/** The running number of the row at `position` (from 0) on page `page`. */
export function rowNumber(page, perPage, position) {
  return (page - 1) * perPage + position + 1;
}

const present = (value) => value !== null && value !== undefined && value !== '';
const firstOf = (fallback, ...values) => values.find(present) ?? fallback;

/** The row's texts from a book record: call number chip, shelf line, category line and the dashes of missing fields. */
export function rowTexts(book) {
  return {
    callNumber: firstOf('-', book.callNumber, book.ownDdcCode),
    shelf: present(book.shelfLocation) ? `Rak: ${book.shelfLocation}` : '',
    category: firstOf('Umum', book.category),
    author: firstOf('-', book.author),
    publisher: firstOf('-', book.publisher),
    year: firstOf('-', book.yearPublished),
    isbn: firstOf('-', book.isbn),
    copies: `${book.availableCopies ?? 0} / ${book.totalCopies}`,
    onShelf: Number(book.availableCopies) > 0,
  };
}
