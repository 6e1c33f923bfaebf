// The desk's dialogs whose bodies carry markup. Every name and title goes in through safeHtml,
// so a record value is always shown as text.
import { confirmAction, dialogColours, safeHtml, showDialog } from '../../lib/dialogs.js';

export const returnConditions = Object.freeze([
  { code: 'good', label: 'Baik (Sempurna)' },
  { code: 'minor_damage', label: 'Rusak Ringan (Robek Sedikit / Tercoret)' },
  { code: 'major_damage', label: 'Rusak Berat (Halaman Hilang / Basah)' },
  { code: 'lost', label: 'Hilang' },
]);

/** The title of an active loan's book. */
export function loanTitle(loan) {
  return loan.book?.title || loan.book_title;
}

/** "Peminjaman Berhasil!" with the lent books ticked and the refused ones crossed. */
export function showLendingSuccess({ memberName, lent, refused, dueDate }) {
  const lentLines = lent.map((book) => safeHtml`<div class="text-emerald-600">✓ ${book.title}</div>`);
  const refusedLines = refused.map(({ book, reason }) => safeHtml`<div class="text-rose-600">✗ ${book.title}: ${reason}</div>`);
  return showDialog({
    icon: 'success',
    title: 'Peminjaman Berhasil!',
    confirmButtonColor: dialogColours.primary,
    html: safeHtml`<div class="text-left text-sm">
<p>Buku berhasil dipinjamkan kepada <b>${memberName}</b>.</p>
<div class="my-2 rounded bg-indigo-50 p-2"><div>Berhasil: <b>${lent.length} buku</b></div><div>Jatuh Tempo: <b>${dueDate}</b></div></div>
<div class="lent-books">${lentLines}</div>
${refused.length > 0 ? safeHtml`<div class="refused-books mt-2">${refusedLines}</div>` : ''}
</div>`,
  });
}

/** "Peminjaman Gagal": every book refused, each with the service's text. */
export function showLendingFailure(refused) {
  const lines = refused.map(({ book, reason }) => safeHtml`<div>• ${book.title}: ${reason}</div>`);
  return showDialog({
    icon: 'error',
    title: 'Peminjaman Gagal',
    confirmButtonColor: dialogColours.danger,
    html: safeHtml`<div class="text-left text-sm">${lines}</div>`,
  });
}

/** The question after a drop on the loan area; resolves true when confirmed. */
export function confirmDroppedLoan({ count, memberName }) {
  return confirmAction({
    title: 'Konfirmasi Peminjaman?',
    html: safeHtml`Proses peminjaman <b>${count} buku</b> kepada <b>${memberName}</b>?`,
    confirmButtonText: 'Ya, Pinjam Sekarang',
  });
}

/**
 * "Pengembalian Buku": condition and additional fine for one loan. The condition is focused on
 * opening, so a stray Enter cannot confirm it. Resolves to { condition, fineAmount } or null
 * when cancelled. An emptied fine field counts as 0; any other number is taken as typed.
 */
export async function askReturnDetails(loan) {
  let details = null;
  const options = returnConditions.map(({ code, label }) => safeHtml`<option value="${code}">${label}</option>`);
  const result = await showDialog({
    title: 'Pengembalian Buku',
    html: safeHtml`<div class="text-left text-sm">
<p class="mb-3 font-bold">${loanTitle(loan)}</p>
<label class="mb-1 block" for="return-condition">Kondisi Buku Saat Dikembalikan:</label>
<select id="return-condition" autofocus class="swal2-select m-0 mb-3 w-full">${options}</select>
<label class="mb-1 block" for="return-fine">Denda Tambahan (Rp):</label>
<input id="return-fine" type="number" class="swal2-input m-0 w-full font-mono" value="0">
</div>`,
    showCancelButton: true,
    confirmButtonText: 'Kembalikan Buku',
    cancelButtonText: 'Batal',
    confirmButtonColor: dialogColours.returns,
    // Read while the fields still exist; the answer only counts when the dialog was confirmed.
    willClose: (popup) => {
      const fineText = popup.querySelector('#return-fine').value;
      details = {
        condition: popup.querySelector('#return-condition').value,
        fineAmount: fineText === '' ? 0 : Number(fineText),
      };
    },
  });
  return result.isConfirmed ? details : null;
}
