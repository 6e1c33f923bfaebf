// Every dialog of the desk, with its texts. Every name and title goes in through safeHtml or as
// plain text, so a record value is always shown as text.
import { formatDate, formatRupiah } from '../../lib/format.js';
import {
  askText,
  confirmAction,
  dialogColours,
  safeHtml,
  showDialog,
  showError,
  showInfo,
  showNotice,
  showWarning,
} from '../../lib/dialogs.js';

export const returnConditions = Object.freeze([
  { code: 'good', label: 'Baik (Sempurna)' },
  { code: 'minor_damage', label: 'Rusak Ringan (Robek Sedikit / Tercoret)' },
  { code: 'major_damage', label: 'Rusak Berat (Halaman Hilang / Basah)' },
  { code: 'lost', label: 'Hilang' },
]);

/** The borrower's name on a loan record. */
export function loanBorrower(loan) {
  return loan.member?.name || loan.member_name || '';
}

/** The title of an active loan's book. */
export function loanTitle(loan) {
  return loan.book?.title || loan.book_title;
}

/** "Peminjaman Berhasil!" with the lent books ticked and the refused ones crossed. */
export function showLendingSuccess({ memberName, lent, refused, dueDate }) {
  const lentLines = lent.map((book) => safeHtml`<div class="text-emerald-700">✓ ${book.title}</div>`);
  const refusedLines = refused.map(
    ({ book, reason }) => safeHtml`<div class="text-rose-600">✗ ${book.title}: ${reason}</div>`,
  );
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

/** The days a loan is late and the late fine the service charges at its return, as the loan says. */
export function lateness(loan) {
  return { daysLate: Number(loan.days_late) || 0, fine: Number(loan.fine_accrued) || 0 };
}

/** The lines that tell the operator how late a book is and what fine to collect. */
function lateLines({ daysLate, fine }) {
  if (daysLate <= 0 && fine <= 0)
    return safeHtml`<div class="return-lateness mb-3 text-emerald-700">Tepat waktu, tanpa denda keterlambatan.</div>`;
  return safeHtml`<div class="return-lateness mb-3 rounded bg-rose-50 p-2 text-rose-700">
<div>Terlambat: <b>${daysLate} hari</b></div>
<div>Denda keterlambatan: <b>${formatRupiah(fine)}</b></div>
</div>`;
}

/**
 * "Pengembalian Buku": condition and additional fine for one loan, after the days late and the
 * late fine the service will charge. The condition is focused on opening, so a stray Enter
 * cannot confirm it. Resolves to { condition, fineAmount } or null when cancelled. An emptied
 * fine field counts as 0; any other number is taken as typed.
 */
export async function askReturnDetails(loan) {
  let details = null;
  const options = returnConditions.map(({ code, label }) => safeHtml`<option value="${code}">${label}</option>`);
  const result = await showDialog({
    title: 'Pengembalian Buku',
    html: safeHtml`<div class="text-left text-sm">
<p class="mb-3 font-bold">${loanTitle(loan)}</p>
${lateLines(lateness(loan))}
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

/** "Anggota Tidak Dikenali" with the lookup's failure text. */
export function showMemberNotFound(text) {
  return showError('Anggota Tidak Dikenali', text);
}

/** A book scanned while no member is identified. */
export function showScanMemberFirst() {
  return showWarning('Pindai Anggota Dahulu', 'Harap pindai kartu anggota siswa/guru terlebih dahulu.');
}

/** The member's loans and basket already reach `borrowQuota`. */
export function showQuotaReached(borrowQuota) {
  return showDialog({
    icon: 'warning',
    title: 'Batas Kuota Pinjam Tercapai',
    text: `Anggota ini hanya diizinkan meminjam maksimal ${borrowQuota} buku sekaligus.`,
    confirmButtonColor: dialogColours.quota,
  });
}

/** The scanned book is in the basket already. */
export function showAlreadyInBasket() {
  return showInfo('Buku Sudah di Keranjang', 'Buku ini sudah dimasukkan ke dalam daftar pinjaman.');
}

/** No copy of `title` is on the shelf. */
export function showOutOfStock(title) {
  return showError('Stok Buku Habis', `Seluruh eksemplar buku "${title}" sedang dipinjam atau tidak tersedia.`);
}

/** "Buku Tidak Ditemukan" with the lookup's failure text. */
export function showBookNotFound(text) {
  return showError('Buku Tidak Ditemukan', text);
}

/** A basket row dropped on the loan area while no member is identified. */
export function showDropWithoutMember() {
  return showWarning('Pilih Anggota Dahulu', 'Harap pindai kartu anggota terlebih dahulu.');
}

/** The brief notice after a return from the member panel. */
export function showReturnNotice() {
  return showNotice('Buku Telah Dikembalikan');
}

/** A return from the member panel that the service refused (the library's own button colour). */
export function showReturnFailure(text) {
  return showError('Gagal Mengembalikan', text, { confirmButtonColor: undefined });
}

/** "Pindai Pengembalian Kilat": resolves to the typed code, or null when cancelled. */
export function askQuickReturnCode() {
  return askText({
    title: 'Pindai Pengembalian Kilat',
    inputLabel: 'Masukkan / Pindai Barcode Buku yang Dikembalikan',
    inputPlaceholder: 'Barcode / No. Induk buku...',
    confirmButtonText: 'Proses Kembali',
    confirmButtonColor: dialogColours.returns,
  });
}

/**
 * "Pengembalian Berhasil!" for the returned `title`, naming its borrower and, when the service
 * charged a late fine, the days late and the amount to collect.
 */
export function showQuickReturnSuccess({ title, borrower, daysLate, fine }) {
  const who = borrower ? safeHtml`<p class="return-borrower mt-2">Peminjam: <b>${borrower}</b></p>` : '';
  const money =
    fine > 0
      ? safeHtml`<div class="return-fine mt-2 rounded bg-rose-50 p-2 text-rose-700">Terlambat <b>${daysLate} hari</b>. Tagih denda <b>${formatRupiah(fine)}</b> dari peminjam.</div>`
      : '';
  return showDialog({
    icon: 'success',
    title: 'Pengembalian Berhasil!',
    html: safeHtml`<p>Buku <b>${title}</b> telah berhasil dicatat kembali ke perpustakaan.</p>${who}${money}`,
    confirmButtonColor: dialogColours.returns,
  });
}

/**
 * Several copies of `title` are out: asks whose loan the returned copy closes, listing the
 * borrowers. Resolves to the chosen loan, or null when cancelled.
 */
export async function askWhichLoan({ title, loans }) {
  let chosen = null;
  const options = loans.map(
    (loan, position) =>
      safeHtml`<option value="${position}">${loanBorrower(loan) || '-'} (Jatuh Tempo: ${formatDate(loan.due_date)})</option>`,
  );
  const result = await showDialog({
    icon: 'question',
    title: 'Pinjaman Siapa yang Dikembalikan?',
    html: safeHtml`<div class="text-left text-sm">
<p class="mb-3">${loans.length} eksemplar buku <b>${title}</b> sedang dipinjam. Pilih peminjam buku yang dikembalikan:</p>
<label class="mb-1 block" for="return-borrower">Peminjam:</label>
<select id="return-borrower" autofocus class="swal2-select m-0 w-full">${options}</select>
</div>`,
    showCancelButton: true,
    confirmButtonText: 'Ya, Kembalikan',
    cancelButtonText: 'Batal',
    confirmButtonColor: dialogColours.returns,
    willClose: (popup) => {
      chosen = loans[Number(popup.querySelector('#return-borrower').value)];
    },
  });
  return result.isConfirmed ? chosen : null;
}

/**
 * A member's card scanned into the book field: offers to serve that member instead. Says so
 * when the basket of the member on screen would be emptied. Resolves true on "Ya".
 */
export function confirmSwitchMember({ code, memberName, currentName, basketCount }) {
  const discard =
    basketCount > 0
      ? safeHtml`<p class="mt-2 text-rose-700">Keranjang <b>${basketCount} buku</b> milik <b>${currentName}</b> akan dikosongkan.</p>`
      : '';
  return confirmAction({
    icon: 'warning',
    title: 'Kartu Anggota Terpindai',
    html: safeHtml`<p>Kode <b>${code}</b> bukan buku, melainkan kartu anggota <b>${memberName}</b>. Ganti ke anggota ini?</p>${discard}`,
    confirmButtonText: 'Ya, Ganti Anggota',
  });
}

/** "Pengembalian Gagal" with the reason. */
export function showQuickReturnFailure(text) {
  return showError('Pengembalian Gagal', text);
}
