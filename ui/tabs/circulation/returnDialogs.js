// The dialogs of returns and fines: the late fine of a quick return (pay now or record it as
// unpaid), the quick return's result, and the payment of a member's unpaid fines. Names and
// titles go in through safeHtml or as plain text.
import { formatRupiah } from '../../lib/format.js';
import { dialogColours, safeHtml, showDialog, showError } from '../../lib/dialogs.js';

/**
 * "Denda Keterlambatan": the returned book is late. Resolves to 'pay' ("Bayar Sekarang"), 'owe'
 * ("Catat sebagai Tunggakan") or null when the dialog is closed otherwise (nothing is returned).
 */
export async function askFineDecision({ title, borrower, daysLate, fine }) {
  const result = await showDialog({
    icon: 'warning',
    title: 'Denda Keterlambatan',
    html: safeHtml`<div class="text-left text-sm">
<p>Buku <b>${title}</b> terlambat dikembalikan.</p>
<div class="late-fine mt-2 rounded bg-rose-50 p-2 text-rose-700">
<div>Peminjam: <b>${borrower || '-'}</b></div>
<div>Terlambat: <b>${daysLate} hari</b></div>
<div>Denda: <b>${formatRupiah(fine)}</b></div>
</div>
<p class="mt-2">Bayar denda sekarang, atau catat sebagai tunggakan peminjam?</p>
</div>`,
    showDenyButton: true,
    showCancelButton: true,
    confirmButtonText: 'Bayar Sekarang',
    denyButtonText: 'Catat sebagai Tunggakan',
    cancelButtonText: 'Batal',
    confirmButtonColor: dialogColours.returns,
    denyButtonColor: dialogColours.owed,
  });
  if (result.isConfirmed) return 'pay';
  if (result.isDenied) return 'owe';
  return null;
}

/**
 * "Pengembalian Berhasil!" for the returned `title`, naming its borrower and, when the loan was
 * late with a fine, whether the fine was paid or recorded as unpaid; "Simpan untuk: …" when the
 * copy is kept for a member who holds the title (`heldFor`, holdRecord).
 */
export function showQuickReturnSuccess({ title, borrower, daysLate, fine, paid, heldFor = null }) {
  const who = borrower ? safeHtml`<p class="return-borrower mt-2">Peminjam: <b>${borrower}</b></p>` : '';
  let money = '';
  if (fine > 0 && paid)
    money = safeHtml`<div class="return-fine mt-2 rounded bg-emerald-50 p-2 text-emerald-800">Terlambat <b>${daysLate} hari</b>. Denda <b>${formatRupiah(fine)}</b> telah dibayar.</div>`;
  else if (fine > 0)
    money = safeHtml`<div class="return-fine mt-2 rounded bg-rose-50 p-2 text-rose-700">Terlambat <b>${daysLate} hari</b>. Denda <b>${formatRupiah(fine)}</b> dicatat sebagai tunggakan (belum lunas).</div>`;
  // The copy goes behind the counter for the member first in its title's queue, not onto the shelf.
  const kept = heldFor
    ? safeHtml`<div class="kept-for mt-2 rounded bg-indigo-50 p-2 font-bold text-indigo-800">Simpan untuk: ${heldFor.heldForLabel}</div>`
    : '';
  return showDialog({
    icon: 'success',
    title: 'Pengembalian Berhasil!',
    html: safeHtml`<p>Buku <b>${title}</b> telah berhasil dicatat kembali ke perpustakaan.</p>${who}${money}${kept}`,
    confirmButtonColor: dialogColours.returns,
  });
}

/** The problem with a typed payment `text` against the unpaid `total`, or '' when it can be paid. */
export function paymentProblem(text, total) {
  const trimmed = String(text ?? '').trim();
  const amount = Number(trimmed);
  if (/^\d+$/.test(trimmed) && amount >= 1 && amount <= total) return '';
  return `Masukkan jumlah rupiah bulat dari 1 sampai ${total}.`;
}

/**
 * "Bayar Denda": the amount paid towards the member's unpaid fines, the whole unpaid total at
 * first. Resolves to the amount (whole rupiah, 1 up to the total) or null when cancelled.
 */
export async function askFinePayment({ memberName, unpaid }) {
  const result = await showDialog({
    icon: 'question',
    title: 'Bayar Denda',
    html: safeHtml`<p class="text-sm">Denda belum lunas <b>${memberName}</b>: <b class="unpaid-total">${formatRupiah(unpaid)}</b></p>`,
    input: 'number',
    inputLabel: 'Jumlah Dibayar (Rp)',
    inputValue: String(unpaid),
    inputAttributes: { min: '1', max: String(unpaid), step: '1' },
    inputValidator: (value) => paymentProblem(value, unpaid),
    showCancelButton: true,
    confirmButtonText: 'Ya, Bayar',
    cancelButtonText: 'Batal',
    confirmButtonColor: dialogColours.returns,
  });
  return result.isConfirmed ? Number(String(result.value).trim()) : null;
}

/** The payment was recorded: how much, by whom, and what is still unpaid. */
export function showFinePaid({ memberName, amount, remaining }) {
  return showDialog({
    icon: 'success',
    title: 'Pembayaran Denda Berhasil',
    html: safeHtml`<p>Pembayaran <b>${formatRupiah(amount)}</b> dari <b>${memberName}</b> telah dicatat.</p>
<p class="fine-remaining mt-2">Sisa denda belum lunas: <b>${formatRupiah(remaining)}</b></p>`,
    confirmButtonColor: dialogColours.returns,
  });
}

/** A payment the service refused, with its reason. */
export function showFinePaymentFailure(text) {
  return showError('Pembayaran Denda Gagal', text);
}
