// Taking books back and settling fines: the return from the member panel, the quick return by a
// book's code without any member, and a payment towards a member's unpaid fines. Every write
// carries a request key, so a write sent again after a lost answer is not recorded twice; a
// repeat answer is a success like the first.
import { failureText } from '../../api/client.js';
import { scanBook } from '../../api/books.js';
import { listLoans, returnLoan } from '../../api/loans.js';
import { payMemberFines } from '../../api/members.js';
import { todayUtc } from '../../lib/format.js';
import { bookFromAnswer, candidatesFromAnswer, copyFromAnswer } from './bookScan.js';
import { lateness, loanBorrower } from './deskDialogs.js';
import { lendingBookId } from './deskService.js';
import { pendingRequestKeys } from './pendingRequestKeys.js';

// One set for both ways of returning: a loan whose panel return lost its answer and is then
// returned by its code goes out under the same key.
const returnKeys = pendingRequestKeys();
const paymentKeys = pendingRequestKeys();

function sendReturn(loanId, body) {
  return returnKeys.send(`loan:${loanId}`, (key) => returnLoan(loanId, { ...body, request_key: key }));
}

/** Records the return of one loan with the book's condition and an additional fine. */
export async function returnWithCondition(loanId, { condition, fineAmount }) {
  await sendReturn(loanId, { condition, fine_amount: fineAmount });
}

/** The text of a quick return whose book is not out (or could not be resolved). */
export function notBorrowedText(title) {
  return `Buku "${title}" tidak sedang dalam status dipinjam.`;
}

// A title rarely has more copies than this out at once; they are all offered by name.
const LOANS_OF_A_TITLE = 50;

async function loansOutFor(answer) {
  const copy = copyFromAnswer(answer);
  const book = bookFromAnswer(answer);
  const bookId = book && lendingBookId(book);
  let found = [];
  if (copy) found = await listLoans({ copy_barcode: copy, status: 'borrowed', per_page: 1 });
  else if (bookId) found = await listLoans({ book_id: bookId, status: 'borrowed', per_page: LOANS_OF_A_TITLE });
  return Array.isArray(found) ? found : [];
}

const cancelled = Object.freeze({ ok: false, cancelled: true });

/**
 * Returns the book scanned as `code` (already trimmed) without any member. The operator is asked
 * through `ask` when the code is not enough:
 * - `chooseTitle(candidates, code)`: the code matched several titles; resolves to one, or null;
 * - `chooseLoan(loans, title)`: several copies of the title are out; resolves to one, or null;
 * - `settleFine({ title, borrower, daysLate, fine })`: the loan is late with a fine; resolves to
 *   'pay' (paid now), 'owe' (recorded as unpaid) or null.
 * A null answer returns nothing. Resolves to { ok: true, title, borrower, daysLate, fine, paid },
 * { ok: false, text } or { ok: false, cancelled: true }.
 */
export async function quickReturnByCode(code, ask, now = new Date()) {
  try {
    let answer = await scanBook({ qr_content: code, book_identifier: code });
    const candidates = candidatesFromAnswer(answer);
    if (candidates) {
      const book = await ask.chooseTitle(candidates, code);
      if (!book) return cancelled;
      answer = { book };
    }
    const title = bookFromAnswer(answer)?.title || code;
    const loans = await loansOutFor(answer);
    if (loans.length === 0) return { ok: false, text: notBorrowedText(title) };
    const loan = loans.length === 1 ? loans[0] : await ask.chooseLoan(loans, title);
    if (!loan) return cancelled;
    const late = lateness(loan);
    let paid = false;
    if (late.fine > 0) {
      const decision = await ask.settleFine({ title, borrower: loanBorrower(loan), ...late });
      if (!decision) return cancelled;
      paid = decision === 'pay';
    }
    const returned = await sendReturn(loan.id, { return_date: todayUtc(now), pay_now: paid });
    return {
      ok: true,
      title,
      borrower: loanBorrower(returned ?? {}) || loanBorrower(loan),
      daysLate: Number(returned?.days_late ?? late.daysLate) || 0,
      fine: Number(returned?.fine_amount ?? late.fine) || 0,
      paid,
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
