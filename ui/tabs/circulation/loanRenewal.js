// Renewing a loan at the counter, from the member panel, the overdue list or F8: the operator
// confirms, the service moves the due date or says why not. Each renewal goes with a fresh
// request key, so a renewal sent again after a lost answer is counted once.
import { failureText } from '../../api/client.js';
import { renewLoan } from '../../api/loans.js';
import { AudioFeedback } from '../../audio/AudioFeedback.js';
import { confirmAction, dialogColours, safeHtml, showDialog, showError, showSuccess } from '../../lib/dialogs.js';
import { formatDate } from '../../lib/format.js';
import { newRequestKey } from '../../lib/requestKey.js';

/**
 * Asks the operator to confirm the renewal of `loan` (a loan record), sends it and shows the new
 * due date or the service's reason. Resolves to the renewed loan, or null when nothing changed.
 */
export async function renewWithConfirmation(loan) {
  const confirmed = await confirmAction({
    title: 'Perpanjang Peminjaman?',
    text: `"${loan.title}" dipinjam ${loan.memberName}, jatuh tempo ${formatDate(loan.dueDate)}.`,
    confirmButtonText: 'Ya, Perpanjang',
  });
  if (!confirmed) return null;
  let renewed;
  try {
    renewed = await renewLoan(loan.id, { request_key: newRequestKey() });
  } catch (error) {
    AudioFeedback.playError();
    showError('Perpanjangan Ditolak', failureText(error, 'Peminjaman tidak dapat diperpanjang.'));
    return null;
  }
  AudioFeedback.playSuccess();
  showSuccess('Peminjaman Diperpanjang', `"${loan.title}" kini jatuh tempo ${formatDate(renewed?.dueDate)}.`);
  return renewed;
}

/** Which of the member's `loans` F8 renews: the only one, else the operator's choice (null: none). */
export async function chooseLoanToRenew(loans) {
  if (loans.length <= 1) return loans[0] ?? null;
  let chosen = null;
  const options = loans.map(
    (loan, position) =>
      safeHtml`<option value="${position}">${loan.title} (Jatuh Tempo: ${formatDate(loan.dueDate)})</option>`,
  );
  const result = await showDialog({
    icon: 'question',
    title: 'Pinjaman Mana yang Diperpanjang?',
    html: safeHtml`<div class="text-left text-sm">
<label class="mb-1 block" for="renewed-loan">Buku:</label>
<select id="renewed-loan" autofocus class="swal2-select m-0 w-full">${options}</select>
</div>`,
    showCancelButton: true,
    confirmButtonText: 'Pilih',
    cancelButtonText: 'Batal',
    confirmButtonColor: dialogColours.primary,
    willClose: (popup) => {
      chosen = loans[Number(popup.querySelector('#renewed-loan').value)];
    },
  });
  return result.isConfirmed ? chosen : null;
}
