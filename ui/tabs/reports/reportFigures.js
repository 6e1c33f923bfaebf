// How the report reads the service's answers: the five figures of the dashboard, and per loan
// its late state, status label and display texts.
import { formatRupiah, isOverdue } from '../../lib/format.js';

// Each figure names the field it is read from first and the one it falls back to when the
// first is missing or zero.
const figureSources = Object.freeze({
  total_books: ['total_books', 'total_titles'],
  total_copies: ['total_copies', 'total_exemplars'],
  active_loans: ['active_loans', 'borrowed_count'],
  overdue_loans: ['overdue_loans', 'overdue_count'],
  total_fines: ['total_fines_collected', 'total_fines'],
});

/** The five figures before anything has been read. */
export function emptyFigures() {
  return Object.fromEntries(Object.keys(figureSources).map((figure) => [figure, 0]));
}

/** The five figures of a dashboard record: first field, else second field, else 0. */
export function readFigures(record) {
  return Object.fromEntries(
    Object.entries(figureSources).map(([figure, [first, second]]) => [
      figure,
      record?.[first] || record?.[second] || 0,
    ]),
  );
}

/** A loan still out whose due date lies before `now` (a plain date is midnight UTC). */
export function isLate(loan, now = new Date()) {
  return loan.status !== 'returned' && isOverdue(loan.due_date, now);
}

/** "Dikembalikan", "Terlambat" or "Dipinjam". */
export function statusLabel(loan, now = new Date()) {
  if (loan.status === 'returned') return 'Dikembalikan';
  return isLate(loan, now) ? 'Terlambat' : 'Dipinjam';
}

export function borrowerName(loan) {
  return loan.member?.name || loan.member_name || '-';
}

export function borrowerGroup(loan) {
  return loan.member_type === 'student' ? 'Siswa' : 'Guru/Pegawai';
}

export function bookTitle(loan) {
  return loan.book?.title || loan.book_title || '-';
}

export function callNumber(loan) {
  return loan.book?.call_number || '-';
}

/** The five figures in card order with their captions. */
export const figureCaptions = Object.freeze([
  { figure: 'total_books', caption: 'Total Judul Buku' },
  { figure: 'total_copies', caption: 'Total Eksemplar' },
  { figure: 'active_loans', caption: 'Sedang Dipinjam' },
  { figure: 'overdue_loans', caption: 'Jatuh Tempo' },
  { figure: 'total_fines', caption: 'Denda Diterima' },
]);

/** A figure as shown: counts plain (0 when missing), the fines as rupiah. */
export function figureText(figure, value) {
  return figure === 'total_fines' ? formatRupiah(value) : String(value ?? 0);
}
