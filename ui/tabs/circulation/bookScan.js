// The tests a scanned book code passes before and after its lookup, in the order the counter
// relies on: the quota comes before the duplicate test, so a full basket always says "quota".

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
    [book.call_number, book.barcode, book.id, book.qr_code, book.copy_barcode].some((value) => value === code),
  );
}

/** Whether the copy `copyBarcode` is in the basket already (reached by any of its codes). */
export function isCopyInBasket(basket, copyBarcode) {
  return Boolean(copyBarcode) && basket.some((book) => book.copy_barcode === copyBarcode);
}

/** The copy a book lookup's payload `data` names, or '' when it names only a title. */
export function copyFromAnswer(data) {
  return data?.copy_barcode || data?.book?.copy_barcode || '';
}

/**
 * The titles a scanned code matched when it matched several (the operator picks one), or null
 * when the lookup named one title or none.
 */
export function candidatesFromAnswer(data) {
  const candidates = data?.candidates;
  return Array.isArray(candidates) && candidates.length > 0 ? candidates : null;
}

/**
 * The scanned copy when it cannot be lent: { barcode, status, borrower_name, borrower_class,
 * due_date } of a copy out on loan or lost, else null (a free copy, or a code that named no copy).
 */
export function unavailableCopy(data) {
  const copy = data?.copy;
  return copy && (copy.status === 'borrowed' || copy.status === 'lost') ? copy : null;
}

/** The basket entry for a lookup's payload: the book record, with the scanned copy when named. */
export function basketEntryFrom(data) {
  const book = bookFromAnswer(data);
  if (!book) return null;
  const copy = copyFromAnswer(data);
  return copy ? { ...book, copy_barcode: copy } : book;
}

/** The book record of a book lookup's payload `data`, or null when it names none or several. */
export function bookFromAnswer(data) {
  if (candidatesFromAnswer(data)) return null;
  const book = data?.book || data;
  return book && typeof book === 'object' ? book : null;
}

/** No copy on the shelf: `available_copies` present and at most 0 (null counts as 0). */
export function isOutOfStock(book) {
  if (!('available_copies' in book)) return false;
  return Number(book.available_copies ?? 0) <= 0;
}

/** The code shown in the basket's "No. Induk / Barcode" column: the scanned copy first. */
export function basketCode(book) {
  return book.copy_barcode || book.call_number || book.qr_code || book.barcode || book.isbn || '-';
}
