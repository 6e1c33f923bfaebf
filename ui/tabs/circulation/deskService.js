// The desk's lending run: one loan request per basket entry, and what to do about a request
// whose answer was lost, and the undoing of a run lent by mistake. The run reports its outcome as a value, since it has several requests
// and a result dialog built from all of them. The lookups of scanned codes are in api/scans.js,
// the returns in loanReturns.js.
import { failureText } from '../../api/client.js';
import { cancelLoan, createLoan, listLoansByRequestKey } from '../../api/loans.js';
import { todayUtc } from '../../lib/format.js';

const LENDING_FALLBACK_TEXT = 'Gagal memproses.';
// The key stays with the row, so the next run asks again without any risk of lending it twice.
const UNKNOWN_OUTCOME_TEXT =
  'Hasil belum diketahui karena layanan tidak menjawab. Tekan F10 lagi; buku tidak akan dipinjamkan dua kali.';
const NOT_SENT_TEXT = 'Belum dikirim karena pemeriksaan dibatalkan.';

// How long the desk waits between two questions about a loan request that was not answered.
export const LENDING_CHECK_INTERVAL_MS = 3000;

// How long after a lending the service still undoes it; the desk offers "Batalkan" that long.
export const LENDING_UNDO_WINDOW_MS = 2 * 60 * 1000;

const gaveUpSignal = Symbol('gave up');

function pause(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/**
 * Asks the service what became of the loan request sent under `key`, again every
 * `intervalMs` while it does not answer, until it answers or `gaveUp` (a promise that resolves
 * when the operator gives up) settles first. `onAttempt(n)` is told of every question.
 * Resolves to { loan } (null when nothing was written under the key) or null when given up.
 */
export async function loanWrittenUnder(key, { gaveUp, onAttempt = () => {}, intervalMs = LENDING_CHECK_INTERVAL_MS }) {
  const stop = gaveUp.then(() => gaveUpSignal);
  for (let attempt = 1; ; attempt += 1) {
    onAttempt(attempt);
    const loans = await Promise.race([listLoansByRequestKey(key).catch(() => null), stop]);
    if (loans === gaveUpSignal) return null;
    if (loans) return { loan: loans[0] ?? null };
    if ((await Promise.race([pause(intervalMs), stop])) === gaveUpSignal) return null;
  }
}

/** A request that reached no answer from the service (time-out, network), as opposed to a refusal. */
function wasUnanswered(error) {
  return !error?.response;
}

/**
 * Sees an unanswered loan request for `book` through: asks the service what was written under
 * the book's key (as loanWrittenUnder) and, when nothing was, sends the request again with
 * `send()` under the same key, which the service writes at most once, until the service has
 * answered one way or the other or the operator gives up (`gaveUp`). `onAttempt(n)` is told
 * of every question. Resolves to { loan }, { reason } (the service refused the loan) or null
 * when given up.
 */
export async function seeLoanThrough(book, send, { gaveUp, onAttempt = () => {}, intervalMs }) {
  const stop = gaveUp.then(() => gaveUpSignal);
  let asked = 0;
  const countedAttempt = () => onAttempt((asked += 1));
  for (;;) {
    const settled = await loanWrittenUnder(book.requestKey, { gaveUp, onAttempt: countedAttempt, intervalMs });
    if (!settled) return null;
    if (settled.loan) return { loan: settled.loan };
    const sent = await Promise.race([
      send().then(
        (loan) => ({ loan }),
        (error) => (wasUnanswered(error) ? null : { reason: failureText(error, LENDING_FALLBACK_TEXT) }),
      ),
      stop,
    ]);
    if (sent === gaveUpSignal) return null;
    if (sent) return sent;
  }
}

/**
 * Lends each entry of `basket` to `member`, one request after the other in basket order, so the
 * service sees them in the order they were scanned. Each entry goes with its `requestKey`, so
 * sending it again can never lend it twice. An entry whose scan named a copy lends that copy;
 * otherwise the service picks a free one. A refusal never stops the run. When a request gets
 * no answer at all, `settleUnanswered(entry, send)` sees it through (as seeLoanThrough, `send`
 * sending the entry's request again); when the operator gives up there, the run stops: that
 * entry and the ones after it count as not lent, each with its reason. Resolves to
 * { lent: [{ book, loan }], refused: [{ book, reason }] }.
 */
export async function lendBasket({ member, basket, loanDays, settleUnanswered, now = () => new Date() }) {
  const lent = [];
  const refused = [];
  for (const [position, book] of basket.entries()) {
    const send = () =>
      createLoan({
        borrower_type: member.memberType,
        borrower_id: member.id,
        book_id: book.lendingId,
        loan_date: todayUtc(now()),
        loan_days: loanDays,
        ...(book.copyBarcode ? { copy_barcode: book.copyBarcode } : {}),
        ...(book.requestKey ? { request_key: book.requestKey } : {}),
      });
    try {
      lent.push({ book, loan: await send() });
    } catch (error) {
      if (!wasUnanswered(error) || !book.requestKey) {
        refused.push({ book, reason: failureText(error, LENDING_FALLBACK_TEXT) });
        continue;
      }
      const settled = await settleUnanswered(book, send);
      if (!settled) {
        const notSent = basket.slice(position + 1).map((later) => ({ book: later, reason: NOT_SENT_TEXT }));
        return { lent, refused: [...refused, { book, reason: UNKNOWN_OUTCOME_TEXT }, ...notSent] };
      }
      if (settled.reason) refused.push({ book, reason: settled.reason });
      else lent.push({ book, loan: settled.loan });
    }
  }
  return { lent, refused };
}

/**
 * Undoes the loans of a lending run (`lent` as lendBasket resolves it), one after the other: the
 * service keeps each in its log as cancelled and puts the copy back on the shelf. Resolves to
 * { cancelled: [{ book, loan }], kept: [{ book, reason }] }, kept holding those it refused.
 */
export async function cancelLending(lent) {
  const cancelled = [];
  const kept = [];
  for (const { book, loan } of lent) {
    try {
      cancelled.push({ book, loan: (await cancelLoan(loan.id)) ?? loan });
    } catch (error) {
      kept.push({ book, reason: failureText(error, 'Peminjaman tidak dapat dibatalkan.') });
    }
  }
  return { cancelled, kept };
}
