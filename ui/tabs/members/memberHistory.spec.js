import { describe, expect, it } from 'vitest';
import { historyStatus } from './memberHistory.js';

const now = new Date('2027-01-03T05:00:00Z');

describe('historyStatus', () => {
  it.each([
    [{ status: 'returned', daysLate: 0, dueDate: '2026-12-01' }, 'Dikembalikan'],
    [{ status: 'returned', daysLate: 3, dueDate: '2026-12-01' }, 'Dikembalikan (terlambat)'],
    [{ status: 'borrowed', daysLate: 0, dueDate: '2027-01-10' }, 'Dipinjam'],
    [{ status: 'borrowed', daysLate: 2, dueDate: '2027-01-01' }, 'Terlambat'],
  ])('%o reads "%s"', (loan, text) => {
    expect(historyStatus(loan, now)).toBe(text);
  });
});
