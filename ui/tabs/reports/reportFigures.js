// What the report shows of its records (records.js): per loan its late state, status label and
// display texts, and the five figures with their captions.
import { formatRupiah, isOverdue } from '../../lib/format.js';

/** A loan still out whose due date lies before `now` (a plain date is midnight UTC). */
export function isLate(loan, now = new Date()) {
  return loan.status !== 'returned' && loan.status !== 'cancelled' && isOverdue(loan.dueDate, now);
}

/** "Dikembalikan", "Dibatalkan" (a lending undone at the counter), "Terlambat" or "Dipinjam". */
export function statusLabel(loan, now = new Date()) {
  if (loan.status === 'returned') return 'Dikembalikan';
  if (loan.status === 'cancelled') return 'Dibatalkan';
  return isLate(loan, now) ? 'Terlambat' : 'Dipinjam';
}

export function borrowerName(loan) {
  return loan.memberName || '-';
}

export function borrowerGroup(loan) {
  return loan.memberType === 'student' ? 'Siswa' : 'Guru/Pegawai';
}

export function bookTitle(loan) {
  return loan.title || '-';
}

export function callNumber(loan) {
  return loan.callNumber || '-';
}

/** The five figures in card order with their captions. */
export const figureCaptions = Object.freeze([
  { figure: 'totalBooks', caption: 'Total Judul Buku' },
  { figure: 'totalCopies', caption: 'Total Eksemplar' },
  { figure: 'activeLoans', caption: 'Sedang Dipinjam' },
  { figure: 'overdueLoans', caption: 'Jatuh Tempo' },
  { figure: 'totalFines', caption: 'Denda Diterima' },
]);

/** A figure as shown: counts plain (0 when missing), the fines as rupiah. */
export function figureText(figure, value) {
  return figure === 'totalFines' ? formatRupiah(value) : String(value ?? 0);
}
