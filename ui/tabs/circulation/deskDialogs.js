// Every dialog of the desk, with its texts. Every name and title goes in through safeHtml or as
// plain text, so a record value is always shown as text. Loans, books and copies are the records
// of records.js.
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
  showSuccess,
  showWarning,
} from '../../lib/dialogs.js';
import { LENDING_UNDO_WINDOW_MS } from './deskService.js';

export const returnConditions = Object.freeze([
  { code: 'good', label: 'Baik (Sempurna)' },
  { code: 'minor_damage', label: 'Rusak Ringan (Robek Sedikit / Tercoret)' },
  { code: 'major_damage', label: 'Rusak Berat (Halaman Hilang / Basah)' },
  { code: 'lost', label: 'Hilang' },
]);

/**
 * The result of a lending run in which at least one book was lent: "Peminjaman Berhasil!" when
 * every book was, else "N dari M buku dipinjamkan" (a warning), with the lent books ticked and
 * the others crossed with their reasons. `lent` holds { book }, `refused` { book, reason }.
 * "Batalkan" undoes the lending of a mistake; it is offered for as long as the service still
 * takes it back (`undoWindowMs`). Resolves to true when the operator chose it.
 */
export async function showLendingSuccess({
  memberName,
  lent,
  refused,
  dueDate,
  undoWindowMs = LENDING_UNDO_WINDOW_MS,
}) {
  const lentLines = lent.map(({ book }) => safeHtml`<div class="text-emerald-700">✓ ${book.title}</div>`);
  const refusedLines = refused.map(
    ({ book, reason }) => safeHtml`<div class="text-rose-600">✗ ${book.title}: ${reason}</div>`,
  );
  const partial = refused.length > 0;
  let undoTimer = null;
  const result = await showDialog({
    icon: partial ? 'warning' : 'success',
    title: partial ? `${lent.length} dari ${lent.length + refused.length} buku dipinjamkan` : 'Peminjaman Berhasil!',
    confirmButtonColor: dialogColours.primary,
    html: safeHtml`<div class="text-left text-sm">
<p>Buku berhasil dipinjamkan kepada <b>${memberName}</b>.</p>
<div class="my-2 rounded bg-indigo-50 p-2"><div>Berhasil: <b>${lent.length} buku</b></div><div>Jatuh Tempo: <b>${dueDate}</b></div></div>
<div class="lent-books">${lentLines}</div>
${partial ? safeHtml`<div class="refused-books mt-2">${refusedLines}</div><p class="mt-2 text-slate-600">Buku yang belum dipinjamkan tetap di keranjang.</p>` : ''}
<p class="undo-hint mt-2 text-xs text-slate-500">Salah pinjam? Tekan "Batalkan" dalam 2 menit.</p>
</div>`,
    showDenyButton: true,
    denyButtonText: 'Batalkan',
    didOpen: (popup) => {
      undoTimer = setTimeout(() => {
        for (const element of popup.querySelectorAll('.swal2-deny, .undo-hint')) element.hidden = true;
      }, undoWindowMs);
    },
    didClose: () => clearTimeout(undoTimer),
  });
  return result.isDenied === true;
}

/** "Peminjaman Dibatalkan" after an undo, or the reasons of the loans the service kept. */
export function showLendingUndone({ cancelled, kept }) {
  if (kept.length === 0) {
    return showSuccess('Peminjaman Dibatalkan', `${cancelled.length} buku kembali di rak dan tidak tercatat dipinjam.`);
  }
  const keptLines = kept.map(
    ({ book, reason }) => safeHtml`<div class="text-rose-600">✗ ${book.title}: ${reason}</div>`,
  );
  return showDialog({
    icon: 'error',
    title: 'Peminjaman Tidak Dapat Dibatalkan',
    confirmButtonColor: dialogColours.danger,
    html: safeHtml`<div class="kept-loans text-left text-sm">${keptLines}</div>`,
  });
}

/**
 * "Memeriksa hasil peminjaman…": shown while the desk asks the service what became of the loan
 * request for `title` that got no answer, and sends it again under its key when nothing was
 * written. Returns { gaveUp, showAttempt(n), close() }: `gaveUp`
 * resolves only when the operator gives up ("Batal" or Escape); close() shuts the dialog once
 * the answer is known and resolves when it is gone.
 */
export function openLendingCheck(title) {
  let popup = null;
  let closing = false;
  let attempt = 1;
  const showAttemptIn = (element) => {
    const line = element?.querySelector('.lending-check-attempt');
    if (line) line.textContent = `Menunggu jawaban layanan… (pertanyaan ke-${attempt})`;
  };
  // The dialog has no visible confirm button; pressing the hidden one is how the desk closes it.
  const closeOpen = () => popup?.querySelector('.swal2-confirm')?.click();
  const closed = showDialog({
    icon: 'info',
    title: 'Memeriksa hasil peminjaman…',
    html: safeHtml`<div class="text-left text-sm">
<p>Layanan belum menjawab permintaan peminjaman <b>${title}</b>. Menanyakan apakah buku ini sudah tercatat; bila belum, permintaan yang sama dikirim lagi. Buku tidak akan dipinjamkan dua kali.</p>
<progress class="lending-check-progress mt-3 w-full"></progress>
<p class="lending-check-attempt mt-1 text-xs text-slate-500"></p>
</div>`,
    showConfirmButton: false,
    showCancelButton: true,
    cancelButtonText: 'Batal',
    allowOutsideClick: false,
    didOpen: (opened) => {
      popup = opened;
      showAttemptIn(popup);
      if (closing) closeOpen();
    },
  });
  let gone = false;
  closed.then(() => (gone = true));
  const gaveUp = closed.then((result) => (result.isConfirmed ? new Promise(() => {}) : undefined));
  return {
    gaveUp,
    showAttempt(n) {
      attempt = n;
      showAttemptIn(popup);
    },
    close() {
      closing = true;
      if (!gone) closeOpen();
      return closed;
    },
  };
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
  return { daysLate: loan.daysLate, fine: loan.fineAccrued };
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
<p class="mb-3 font-bold">${loan.title}</p>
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

/**
 * No copy of `title` is on the shelf; `holders` (the lookup's, nearest due first) name who has
 * each lent copy until when, so the operator can tell the pupil when to come back, and
 * `holdsWaiting` how many members queue for it already. "Pesan" puts the member on the desk in
 * the queue; resolves to true when the operator chose it.
 */
export async function showOutOfStock(title, holders = [], { holdsWaiting = 0 } = {}) {
  const text = `Seluruh eksemplar buku "${title}" sedang dipinjam atau tidak tersedia.`;
  const holdOffer = {
    showDenyButton: true,
    denyButtonText: 'Pesan',
    denyButtonColor: dialogColours.primary,
  };
  const queue =
    holdsWaiting > 0 ? safeHtml`<p class="holds-waiting mt-2">Antrean pesanan: <b>${holdsWaiting} anggota</b></p>` : '';
  if (holders.length === 0 && holdsWaiting === 0)
    return (await showError('Stok Buku Habis', text, holdOffer)).isDenied === true;
  const lines = holders.map(
    (copy) =>
      safeHtml`<li><span class="font-mono">${copy.barcode}</span>: ${copy.borrowerName || '-'}${copy.borrowerClass ? ` (${copy.borrowerClass})` : ''}, jatuh tempo ${formatDate(copy.dueDate)}</li>`,
  );
  const due =
    holders.length > 0
      ? safeHtml`<p class="nearest-due mt-2 font-semibold">Paling cepat kembali: ${formatDate(holders[0].dueDate)}</p>
<ul class="copy-holders mt-1 list-disc pl-5">${lines}</ul>`
      : '';
  const result = await showDialog({
    icon: 'error',
    title: 'Stok Buku Habis',
    html: safeHtml`<div class="text-left text-sm">
<p>${text}</p>
${due}${queue}
</div>`,
    confirmButtonColor: dialogColours.danger,
    ...holdOffer,
  });
  return result.isDenied === true;
}

/** The member on the desk is in the title's queue now, at `hold.position`. */
export function showHoldPlaced(hold) {
  return showSuccess(
    'Pesanan Dicatat',
    `${hold.memberName} masuk antrean buku "${hold.title}" (urutan ke-${hold.position}). Eksemplar yang kembali akan disimpan untuknya.`,
  );
}

/** A hold the service refused, with its reason. */
export function showHoldRefused(text) {
  return showError('Gagal Memesan', text);
}

/**
 * The returned copy is kept for the member first in its title's queue (`heldFor`, holdRecord):
 * it goes behind the counter, not back on the shelf.
 */
export function showKeptForHold(heldFor) {
  return showDialog({
    icon: 'info',
    title: 'Buku Telah Dikembalikan',
    html: safeHtml`<div class="text-left text-sm">
<p class="kept-for font-bold">Simpan untuk: ${heldFor.heldForLabel}</p>
<p class="mt-2">Eksemplar <span class="font-mono">${heldFor.copyBarcode}</span> disimpan sampai <b>${formatDate(heldFor.readyUntil)}</b>; jangan dikembalikan ke rak.</p>
</div>`,
    confirmButtonColor: dialogColours.returns,
  });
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
 * Several copies of `title` are out: asks whose loan the returned copy closes, listing the
 * borrowers. Resolves to the chosen loan, or null when cancelled.
 */
export async function askWhichLoan({ title, loans }) {
  let chosen = null;
  const options = loans.map(
    (loan, position) =>
      safeHtml`<option value="${position}">${loan.memberName || '-'} (Jatuh Tempo: ${formatDate(loan.dueDate)})</option>`,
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
 * Another member's card scanned while the basket holds books for the member on screen: whom are
 * they for? `code` is given when the card was read into the book field. Emptying the basket is
 * the default, so a hurried Enter never lends one pupil's books to another. Resolves to 'empty'
 * (serve the new member with an empty basket), 'keep' (lend the basket to the new member) or
 * null (cancelled: nothing changes).
 */
export async function askBasketOwner({ code, memberName, currentName, basketCount }) {
  const notABook = code
    ? safeHtml`<p class="mb-2">Kode <b>${code}</b> bukan buku, melainkan kartu anggota <b>${memberName}</b>.</p>`
    : '';
  const result = await showDialog({
    icon: 'warning',
    title: 'Kartu Anggota Terpindai',
    html: safeHtml`${notABook}<p>Keranjang berisi <b>${basketCount} buku</b> untuk <b>${currentName}</b>. Pinjamkan kepada <b>${memberName}</b>?</p>`,
    showDenyButton: true,
    showCancelButton: true,
    denyButtonText: 'Kosongkan keranjang',
    confirmButtonText: `Ya, Pinjamkan kepada ${memberName}`,
    cancelButtonText: 'Batal',
    denyButtonColor: dialogColours.primary,
    confirmButtonColor: dialogColours.quota,
    focusDeny: true,
  });
  if (result.isDenied) return 'empty';
  return result.isConfirmed ? 'keep' : null;
}

/**
 * A scanned code that names several titles: asks which one is meant, listing title, author and
 * where it stands; `prompt` and `confirmButtonText` say what the choice is for (lending unless
 * told otherwise). Resolves to the chosen book record, or null when cancelled.
 */
export async function askWhichTitle({
  code,
  candidates,
  prompt = 'Pilih buku yang dipinjam:',
  confirmButtonText = 'Ya, Tambahkan',
}) {
  let chosen = null;
  const options = candidates.map(
    (
      book,
      position,
    ) => safeHtml`<label class="title-candidate flex cursor-pointer items-start gap-2 rounded border border-slate-200 p-2 hover:bg-slate-50">
<input type="radio" name="title-candidate" value="${position}" class="mt-1"${position === 0 ? safeHtml` checked autofocus` : ''}>
<span><b class="block">${book.title}</b><span class="block text-xs text-slate-600">${book.author || '-'}</span><span class="block font-mono text-xs text-slate-500">${bookPlace(book)}</span></span>
</label>`,
  );
  const result = await showDialog({
    icon: 'question',
    title: 'Pilih Judul Buku',
    html: safeHtml`<div class="text-left text-sm">
<p class="mb-2">Kode <b>${code}</b> cocok dengan ${candidates.length} judul buku. ${prompt}</p>
<div class="flex max-h-72 flex-col gap-1 overflow-y-auto">${options}</div>
</div>`,
    showCancelButton: true,
    confirmButtonText,
    cancelButtonText: 'Batal',
    confirmButtonColor: dialogColours.primary,
    willClose: (popup) => {
      const picked = popup.querySelector('input[name="title-candidate"]:checked');
      chosen = picked ? candidates[Number(picked.value)] : null;
    },
  });
  return result.isConfirmed ? chosen : null;
}

/** Where a title stands: its shelf and its call number, "-" for what is not known. */
function bookPlace(book) {
  return `Rak: ${book.shelfLocation || '-'} · No. Panggil: ${book.callNumber || '-'}`;
}

/** The text that refuses a copy which is out on loan or lost. */
export function unavailableCopyText(copy) {
  if (copy.status === 'lost') return `Eksemplar ${copy.barcode} tercatat hilang dan tidak dapat dipinjamkan.`;
  const who = copy.borrowerName
    ? ` oleh ${copy.borrowerName}${copy.borrowerClass ? ` (${copy.borrowerClass})` : ''}`
    : '';
  const until = copy.dueDate ? ` sampai ${formatDate(copy.dueDate)}` : '';
  return `Eksemplar ${copy.barcode} sedang dipinjam${who}${until}.`;
}

/** A scanned copy that cannot be lent (out on loan or lost), saying who has it and until when. */
export function showCopyUnavailable(copy) {
  const title = copy.status === 'lost' ? 'Eksemplar Hilang' : 'Eksemplar Sedang Dipinjam';
  return showError(title, unavailableCopyText(copy));
}

/** "Pengembalian Gagal" with the reason. */
export function showQuickReturnFailure(text) {
  return showError('Pengembalian Gagal', text);
}
