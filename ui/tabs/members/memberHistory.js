// How a loan of a member's history reads: back on time, back late, out, or out and late.
import { isOverdue } from '../../lib/format.js';

/** "Dikembalikan", "Dikembalikan (terlambat)", "Dipinjam" or "Terlambat". */
export function historyStatus(loan, now = new Date()) {
  if (loan.status === 'returned') return loan.daysLate > 0 ? 'Dikembalikan (terlambat)' : 'Dikembalikan';
  return isOverdue(loan.dueDate, now) ? 'Terlambat' : 'Dipinjam';
}
