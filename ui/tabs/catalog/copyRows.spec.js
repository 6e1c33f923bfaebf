import { describe, expect, it } from 'vitest';
import { copyActions, historyLine, holderText, statusLabel } from './copyRows.js';

describe('copy rows', () => {
  it.each([
    ['available', 'Di rak'],
    ['borrowed', 'Dipinjam'],
    ['lost', 'Hilang'],
    ['damaged', 'Rusak'],
    ['withdrawn', 'Dikeluarkan'],
    ['odd', 'odd'],
  ])('status %s reads %s', (status, label) => {
    expect(statusLabel(status)).toBe(label);
  });

  it.each([
    [
      'lent to a pupil',
      { status: 'borrowed', borrowerName: 'Ani', borrowerClass: 'VII A', dueDate: '2025-03-08' },
      'Ani (VII A) s.d. 08 Mar 2025',
    ],
    [
      'lent, no class',
      { status: 'borrowed', borrowerName: 'Pak Budi', borrowerClass: '', dueDate: '2025-03-08' },
      'Pak Budi s.d. 08 Mar 2025',
    ],
    ['on the shelf', { status: 'available', borrowerName: '', borrowerClass: '', dueDate: null }, ''],
    [
      'kept at the counter for a member',
      { status: 'available', keptFor: { heldForLabel: 'Budi, VII A', readyUntil: '2027-01-06' } },
      'Disimpan untuk: Budi, VII A s.d. 06 Jan 2027',
    ],
  ])('holder of a copy %s', (_, copy, expected) => {
    expect(holderText(copy)).toBe(expected);
  });

  it.each([
    ['available', ['lost', 'damaged', 'withdrawn']],
    ['borrowed', ['lost']],
    ['lost', ['available']],
    ['damaged', ['available', 'withdrawn']],
    ['withdrawn', ['available']],
    ['odd', []],
  ])('a copy %s offers %j', (status, offered) => {
    expect(copyActions(status).map((action) => action.status)).toEqual(offered);
  });

  it.each([
    [
      'returned',
      { memberName: 'Ani', memberClass: 'VII A', loanDate: '2025-03-01', returnDate: '2025-03-06', condition: 'good' },
      'Ani (VII A) · 01 Mar 2025 – 06 Mar 2025',
    ],
    [
      'lost',
      { memberName: 'Ani', memberClass: '', loanDate: '2025-03-01', returnDate: '2025-03-20', condition: 'lost' },
      'Ani · 01 Mar 2025 – 20 Mar 2025 (hilang)',
    ],
    [
      'out',
      { memberName: 'Ani', memberClass: '', loanDate: '2025-03-01', dueDate: '2025-03-08', returnDate: null },
      'Ani · 01 Mar 2025 – belum kembali, jatuh tempo 08 Mar 2025',
    ],
  ])('history line of a loan %s', (_, loan, expected) => {
    expect(historyLine(loan)).toBe(expected);
  });
});
