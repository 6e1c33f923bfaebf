// Taking books back and settling fines: the return from the member panel, the quick return by a
// book's code without any member, and a payment towards a member's unpaid fines. Every write
// carries a request key, so a write sent again after a lost answer is not recorded twice; a
// repeat answer is a success like the first.
import { failureText } from '../../api/client.js';
import { listLoans, returnLoan } from '../../api/loans.js';
import { payMemberFines } from '../../api/members.js';
import { lookupReturnedBook } from '../../api/scans.js';
import { todayUtc } from '../../lib/format.js';
import { lateness } from './deskDialogs.js';
import { pendingRequestKeys } from './pendingRequestKeys.js';

// One set for both ways of returning: a loan whose panel return lost its answer and is then
// returned by its code goes out under the same key.
const returnKeys = pendingRequestKeys();
const paymentKeys = pendingRequestKeys();

function sendReturn(loanId, body) {
  return returnKeys.send(`loan:${loanId}`, (key) => returnLoan(loanId, { ...body, request_key: key }));
}

/** Records the return of one loan with the book's condition and an additional fine; resolves to returnedLoanRecord. */
export async function returnWithCondition(loanId, { condition, fineAmount }) {
  return sendReturn(loanId, { condition, fine_amount: fineAmount });
}

/** The text of a quick return whose book is not out (or could not be resolved). */
export function notBorrowedText(title) {
  return `Buku "${title}" tidak sedang dalam status dipinjam.`;
}

// A title rarely has more copies than this out at once; they are all offered by name.
const LOANS_OF_A_TITLE = 50;

// `copyBarcode` and `book` as a book lookup names them (bookScanRecord).
async function loansOutFor({ copyBarcode, book }) {
  let found = null;
  if (copyBarcode) found = await listLoans({ copy_barcode: copyBarcode, status: 'borrowed', per_page: 1 });
  else if (book?.lendingId)
    found = await listLoans({ book_id: book.lendingId, status: 'borrowed', per_page: LOANS_OF_A_TITLE });
  return found ?? [];
}

const cancelled = Object.freeze({ ok: false, cancelled: true });

/**
 * Returns the book scanned as `code` (already trimmed) without any member. The operator is asked
 * through `ask` when the code is not enough:
 * - `chooseTitle(candidates, code)`: the code matched several titles; resolves to one, or null;
 * - `chooseLoan(loans, title)`: several copies of the title are out; resolves to one, or null;
 * - `settleFine({ title, borrower, daysLate, fine })`: the loan is late with a fine; resolves to
 *   'pay' (paid now), 'owe' (recorded as unpaid) or null.
 * A null answer returns nothing. Resolves to { ok: true, title, borrower, daysLate, fine, paid,
 * heldFor } (`heldFor` the hold its copy is now kept for, else null),
 * { ok: false, text } or { ok: false, cancelled: true }.
 */
export async function quickReturnByCode(code, ask, now = new Date()) {
  try {
    let scan = await lookupReturnedBook(code);
    if (scan.candidates) {
      const book = await ask.chooseTitle(scan.candidates, code);
      if (!book) return cancelled;
      scan = { book, copyBarcode: '' };
    }
    const title = scan.book?.title || code;
    const loans = await loansOutFor(scan);
    if (loans.length === 0) return { ok: false, text: notBorrowedText(title) };
    const loan = loans.length === 1 ? loans[0] : await ask.chooseLoan(loans, title);
    if (!loan) return cancelled;
    const late = lateness(loan);
    let paid = false;
    if (late.fine > 0) {
      const decision = await ask.settleFine({ title, borrower: loan.memberName, ...late });
      if (!decision) return cancelled;
      paid = decision === 'pay';
    }
    const returned = await sendReturn(loan.id, { return_date: todayUtc(now), pay_now: paid });
    return {
      ok: true,
      title,
      borrower: returned?.memberName || loan.memberName,
      daysLate: returned?.daysLate ?? late.daysLate,
      fine: returned?.fineAmount ?? late.fine,
      paid,
      heldFor: returned?.heldFor ?? null,
    };
  } catch (error) {
    return { ok: false, text: failureText(error, '') };
  }
}

/**
 * Pays `amount` rupiah towards member `memberId`'s unpaid fines; resolves to the total still
 * unpaid after it. The same amount sent again after a lost answer goes out under the same key.
 */
export async function payFines(memberId, amount) {
  const { unpaidFinesTotal } = await paymentKeys.send(`member:${memberId}:${amount}`, (requestKey) =>
    payMemberFines(memberId, { amount, requestKey }),
  );
  return unpaidFinesTotal;
}
