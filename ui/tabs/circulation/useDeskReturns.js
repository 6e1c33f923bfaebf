// The desk's returns, renewals and fine payments: the return from the member panel, the quick
// return by a book's code, "Perpanjang" (and F8) and "Bayar Denda". After each of them the member on screen is read again, so the
// panel shows the loans and the unpaid fines as the service now has them, and the frame's
// figures are read again.
import { failureText } from '../../api/client.js';
import { lookupMember } from '../../api/scans.js';
import { AudioFeedback } from '../../audio/AudioFeedback.js';
import { useWorkspaceStore } from '../../stores/workspace.js';
import {
  askQuickReturnCode,
  askReturnDetails,
  askWhichLoan,
  askWhichTitle,
  showKeptForHold,
  showQuickReturnFailure,
  showReturnFailure,
  showReturnNotice,
} from './deskDialogs.js';
import { payFines as sendFinePayment, quickReturnByCode, returnWithCondition } from './loanReturns.js';
import { cardCodeOf } from './deskMember.js';
import { chooseLoanToRenew, renewWithConfirmation } from './loanRenewal.js';
import {
  askFineDecision,
  askFinePayment,
  showFinePaid,
  showFinePaymentFailure,
  showQuickReturnSuccess,
} from './returnDialogs.js';

/**
 * `currentMember` and `activeLoans` are the desk's refs; `applyMemberAnswer(answer)` puts a
 * member answer on the desk; `onReturned()` is told of every recorded return.
 */
export function useDeskReturns({ currentMember, activeLoans, applyMemberAnswer, onReturned }) {
  const workspace = useWorkspaceStore();

  // A background read: a failure leaves the panel as it was and is only logged.
  async function rereadMember() {
    const member = currentMember.value;
    const code = member && cardCodeOf(member);
    if (!code) return;
    try {
      const answer = await lookupMember(code);
      // The desk may have moved on to another member while the answer was on its way.
      if (answer && currentMember.value?.id === member.id && answer.member.id === member.id) applyMemberAnswer(answer);
    } catch (error) {
      console.error('Fetch member error:', error);
    }
  }

  function afterChange() {
    workspace.refreshFigures();
    return rereadMember();
  }

  async function returnLoan(loan) {
    const details = await askReturnDetails(loan);
    if (!details) return;
    let returned;
    try {
      returned = await returnWithCondition(loan.id, details);
    } catch (error) {
      AudioFeedback.playError();
      showReturnFailure(failureText(error, ''));
      return;
    }
    AudioFeedback.playSuccess();
    // A copy kept for a member who holds the title waits for the operator to read whose it is.
    if (returned?.heldFor) showKeptForHold(returned.heldFor);
    else showReturnNotice();
    onReturned();
    activeLoans.value = activeLoans.value.filter((entry) => entry.id !== loan.id);
    await afterChange();
  }

  async function renewLoan(loan) {
    const renewed = await renewWithConfirmation(loan);
    if (!renewed) return;
    activeLoans.value = activeLoans.value.map((entry) => (entry.id === renewed.id ? renewed : entry));
    await afterChange();
  }

  // F8: the member on screen's loan, chosen when there are several.
  async function renewChosenLoan() {
    if (!currentMember.value || activeLoans.value.length === 0) return;
    const loan = await chooseLoanToRenew(activeLoans.value);
    if (loan) await renewLoan(loan);
  }

  async function quickReturn() {
    const trimmed = (await askQuickReturnCode())?.trim();
    if (!trimmed) return;
    const outcome = await quickReturnByCode(trimmed, {
      chooseTitle: (candidates, code) =>
        askWhichTitle({
          code,
          candidates,
          prompt: 'Pilih buku yang dikembalikan:',
          confirmButtonText: 'Ya, Kembalikan',
        }),
      chooseLoan: (loans, title) => askWhichLoan({ title, loans }),
      settleFine: askFineDecision,
    });
    if (outcome.cancelled) return;
    if (!outcome.ok) {
      AudioFeedback.playError();
      showQuickReturnFailure(outcome.text);
      return;
    }
    onReturned();
    AudioFeedback.playSuccess();
    showQuickReturnSuccess(outcome);
    await afterChange();
  }

  async function payFines() {
    const member = currentMember.value;
    const unpaid = member?.unpaidFinesTotal ?? 0;
    if (unpaid <= 0) return;
    const amount = await askFinePayment({ memberName: member.name, unpaid });
    if (amount === null) return;
    let remaining;
    try {
      remaining = await sendFinePayment(member.id, amount);
    } catch (error) {
      AudioFeedback.playError();
      showFinePaymentFailure(failureText(error, 'Pembayaran denda tidak dapat dicatat.'));
      return;
    }
    if (currentMember.value?.id === member.id)
      currentMember.value = { ...currentMember.value, unpaidFinesTotal: remaining };
    AudioFeedback.playSuccess();
    showFinePaid({ memberName: member.name, amount, remaining });
    await afterChange();
  }

  return { returnLoan, renewLoan, renewChosenLoan, quickReturn, payFines };
}
