// The tests a scanned book code passes before and after its lookup, in the order the counter
// relies on: the quota comes before the duplicate test, so a full basket always says "quota".
// Basket entries are book records (records.js) with the scanned copy, if any, as `copyBarcode`.

/**
 * Why a scanned `code` is refused before any lookup: 'blank', 'noMember', 'quota',
 * 'duplicate', or null when it is to be looked up.
 */
export function refusalBeforeLookup({ code, member, activeLoans, basket, borrowQuota }) {
  if (!code) return 'blank';
  if (!member) return 'noMember';
  if (activeLoans.length + basket.length >= borrowQuota) return 'quota';
  if (isInBasket(basket, code)) return 'duplicate';
  return null;
}

/** Whether a basket entry carries `code` as one of its codes, character for character. */
export function isInBasket(basket, code) {
  return basket.some((book) =>
    [book.callNumber, book.barcode, book.id, book.qrCode, book.copyBarcode].some((value) => value === code),
  );
}

/** Whether the copy `copyBarcode` is in the basket already (reached by any of its codes). */
export function isCopyInBasket(basket, copyBarcode) {
  return Boolean(copyBarcode) && basket.some((book) => book.copyBarcode === copyBarcode);
}

/** The basket entry for a book lookup (bookScanRecord): the book, with the scanned copy when named. */
export function basketEntryFrom(scan) {
  if (!scan.book) return null;
  return scan.copyBarcode ? { ...scan.book, copyBarcode: scan.copyBarcode } : scan.book;
}

/** No copy on the shelf: the record counts its copies and has none left. */
export function isOutOfStock(book) {
  return book.availableCopies !== null && book.availableCopies <= 0;
}

/** The code shown in the basket's "No. Induk / Barcode" column: the scanned copy first. */
export function basketCode(book) {
  return book.copyBarcode || book.callNumber || book.qrCode || book.barcode || book.isbn || '-';
}
