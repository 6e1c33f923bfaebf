// The desk's exchanges with the library service. Lookups return the answer's payload and let
// failures through to the caller; the lending run and the quick return report their outcome
// as values, since each has several requests and a result dialog built from all of them.
import { failureText } from '../../api/client.js';
import { scanBook } from '../../api/books.js';
import { createLoan, listLoans, returnLoan } from '../../api/loans.js';
import { scanMember } from '../../api/members.js';
import { todayUtc } from '../../lib/format.js';
import { readStored, storageKeys } from '../../lib/storage.js';
import { bookFromAnswer } from './bookScan.js';

const LENDING_FALLBACK_TEXT = 'Gagal memproses.';

function withSchoolId(body) {
  const schoolId = readStored(storageKeys.schoolId);
  return schoolId ? { ...body, school_id: schoolId } : body;
}

/** Looks up a scanned member card; resolves to the answer's payload. */
export async function lookupMember(code) {
  const body = withSchoolId({
    qr_content: code,
    qr_code: code,
    member_identifier: code,
    identifier: code,
    code,
    nis: code,
    nisn: code,
    nip: code,
  });
  return scanMember(body);
}

/** Looks up a scanned book code; resolves to the answer's payload. */
export async function lookupBook(code) {
  const body = withSchoolId({ qr_content: code, barcode: code, book_identifier: code, code });
  return scanBook(body);
}

/** The identifier under which a book is lent and its loans are found. */
export function lendingBookId(book) {
  return book.book_id || book.id;
}

/**
 * Lends each book of `basket` to `member`, one request after the other in basket order, so the
 * service sees them in the order they were scanned. A refusal never stops the run.
 * Resolves to { lent: [book], refused: [{ book, reason }] }.
 */
export async function lendBasket({ member, basket, loanDays, now = () => new Date() }) {
  const lent = [];
  const refused = [];
  for (const book of basket) {
    try {
      await createLoan({
        borrower_type: member.member_type,
        borrower_id: member.id,
        book_id: lendingBookId(book),
        loan_date: todayUtc(now()),
        loan_days: loanDays,
      });
      lent.push(book);
    } catch (error) {
      refused.push({ book, reason: failureText(error, LENDING_FALLBACK_TEXT) });
    }
  }
  return { lent, refused };
}

/** Records the return of one loan with the book's condition and an additional fine. */
export async function returnWithCondition(loanId, { condition, fineAmount }) {
  await returnLoan(loanId, { condition, fine_amount: fineAmount });
}

/** The text of a quick return whose book is not out (or could not be resolved). */
export function notBorrowedText(title) {
  return `Buku "${title}" tidak sedang dalam status dipinjam.`;
}

/**
 * Returns the book scanned as `code` (already trimmed) without any member: resolve the book,
 * find its loan that is still out, record the return as paid today.
 * Resolves to { ok: true, title } or { ok: false, text }.
 */
export async function quickReturnByCode(code, now = new Date()) {
  try {
    const book = bookFromAnswer(await scanBook({ qr_content: code, book_identifier: code }));
    const title = book?.title || code;
    const bookId = book && lendingBookId(book);
    if (!bookId) return { ok: false, text: notBorrowedText(title) };
    const loans = await listLoans({ book_id: bookId, status: 'borrowed', per_page: 1 });
    const loan = Array.isArray(loans) ? loans[0] : undefined;
    if (!loan) return { ok: false, text: notBorrowedText(title) };
    await returnLoan(loan.id, { return_date: todayUtc(now), pay_now: true });
    return { ok: true, title };
  } catch (error) {
    return { ok: false, text: failureText(error, '') };
  }
}
