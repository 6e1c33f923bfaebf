// The title a borrow request names, as the desk puts it into the basket. The request knows the
// title by its id; the desk finds the full record (author, copies on the shelf) by the title's
// call number, and falls back on what the request itself says when no lookup names that id.
import { bookFromAnswer, candidatesFromAnswer } from './bookScan.js';

/**
 * The basket record for the requested title `{ titleId, title, callNumber }`: the record with
 * that id among a call-number lookup's answer `data` (one title or several), else the request's
 * own { id, title, call_number }.
 */
export function requestedTitleRecord(data, { titleId, title, callNumber }) {
  const found = candidatesFromAnswer(data) ?? [bookFromAnswer(data)];
  return (
    found.find((book) => book && String(book.id) === String(titleId)) ?? {
      id: titleId,
      title,
      call_number: callNumber,
    }
  );
}

/** Whether the basket holds the title `titleId` already (by any of its copies). */
export function isTitleInBasket(basket, titleId) {
  return basket.some((book) => String(book.book_id || book.id) === String(titleId));
}
