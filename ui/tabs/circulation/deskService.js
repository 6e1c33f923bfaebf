// The desk's exchanges with the library service. Lookups return the answer's payload and let
// failures through to the caller; the lending run and the quick return report their outcome
// as values, since each has several requests and a result dialog built from all of them.
import { failureText } from '../../api/client.js';
import { scanBook } from '../../api/books.js';
import { createLoan, listLoans, returnLoan } from '../../api/loans.js';
import { scanMember } from '../../api/members.js';
import { todayUtc } from '../../lib/format.js';
import { readStored, storageKeys } from '../../lib/storage.js';
import { bookFromAnswer, copyFromAnswer } from './bookScan.js';
import { loanBorrower } from './deskDialogs.js';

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
 * service sees them in the order they were scanned. An entry whose scan named a copy lends that
 * copy; otherwise the service picks a free one. A refusal never stops the run.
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
        ...(book.copy_barcode ? { copy_barcode: book.copy_barcode } : {}),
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

// A title rarely has more copies than this out at once; they are all offered by name.
const LOANS_OF_A_TITLE = 50;

async function loansOutFor(answer) {
  const copy = copyFromAnswer(answer);
  if (copy) return listLoans({ copy_barcode: copy, status: 'borrowed', per_page: 1 });
  const book = bookFromAnswer(answer);
  const bookId = book && lendingBookId(book);
  if (!bookId) return [];
  return listLoans({ book_id: bookId, status: 'borrowed', per_page: LOANS_OF_A_TITLE });
}

/**
 * Returns the book scanned as `code` (already trimmed) without any member. When the scan names a
 * copy, only that copy's loan is closed; when it names only a title of which several copies are
 * out, `chooseLoan(loans, title)` picks one (null: nothing is returned). The return is recorded as paid
 * today. Resolves to { ok: true, title, borrower, daysLate, fine }, { ok: false, text }, or
 * { ok: false, cancelled: true }.
 */
export async function quickReturnByCode(code, now = new Date(), chooseLoan = async () => null) {
  try {
    const answer = await scanBook({ qr_content: code, book_identifier: code });
    const title = bookFromAnswer(answer)?.title || code;
    const found = await loansOutFor(answer);
    const loans = Array.isArray(found) ? found : [];
    if (loans.length === 0) return { ok: false, text: notBorrowedText(title) };
    const loan = loans.length === 1 ? loans[0] : await chooseLoan(loans, title);
    if (!loan) return { ok: false, cancelled: true };
    const returned = await returnLoan(loan.id, { return_date: todayUtc(now), pay_now: true });
    return {
      ok: true,
      title,
      borrower: loanBorrower(returned ?? {}) || loanBorrower(loan),
      daysLate: Number(returned?.days_late ?? loan.days_late ?? 0),
      fine: Number(returned?.fine_amount ?? loan.fine_accrued ?? 0),
    };
  } catch (error) {
    return { ok: false, text: failureText(error, '') };
  }
}
