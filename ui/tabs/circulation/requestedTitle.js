// The title a borrow request names, as the desk puts it into the basket. The request knows the
// title by its id; the desk finds the full record (author, copies on the shelf) by the title's
// call number, and falls back on what the request itself says when no lookup names that id.
import { bookRecord } from '../../api/records.js';

/**
 * The basket record for the requested title `{ titleId, title, callNumber }`: the record with
 * that id among a call-number lookup `scan` (bookScanRecord, one title or several; null when
 * there was none), else a book record of the request's own id, title and call number.
 */
export function requestedTitleRecord(scan, { titleId, title, callNumber }) {
  const found = scan?.candidates ?? [scan?.book];
  return (
    found.find((book) => book && String(book.id) === String(titleId)) ??
    bookRecord({ id: titleId, title, call_number: callNumber })
  );
}

/** Whether the basket holds the title `titleId` already (by any of its copies). */
export function isTitleInBasket(basket, titleId) {
  return basket.some((book) => String(book.lendingId) === String(titleId));
}
