import { describe, expect, it } from 'vitest';
import {
  bookTitle,
  borrowerGroup,
  borrowerName,
  callNumber,
  isLate,
  readFigures,
  statusLabel,
} from './reportFigures.js';

describe('readFigures', () => {
  it.each([
    [
      'first fields',
      { total_books: 12, total_copies: 30, active_loans: 4, overdue_loans: 2, total_fines_collected: 5000 },
      [12, 30, 4, 2, 5000],
    ],
    [
      'second fields',
      { total_titles: 11, total_exemplars: 29, borrowed_count: 3, overdue_count: 1, total_fines: 7500 },
      [11, 29, 3, 1, 7500],
    ],
    [
      'a zero first field falls back',
      { total_books: 0, total_titles: 9, total_fines_collected: 0, total_fines: 7500 },
      [9, 0, 0, 0, 7500],
    ],
    [
      'first wins over second',
      { total_books: 5, total_titles: 9, overdue_loans: 3, overdue_count: 8 },
      [5, 0, 0, 3, 0],
    ],
    ['only total_titles', { total_titles: 400 }, [400, 0, 0, 0, 0]],
    ['nothing', {}, [0, 0, 0, 0, 0]],
    ['no record', undefined, [0, 0, 0, 0, 0]],
  ])('%s', (_, record, [total_books, total_copies, active_loans, overdue_loans, total_fines]) => {
    expect(readFigures(record)).toEqual({ total_books, total_copies, active_loans, overdue_loans, total_fines });
  });
});

describe('late rule and status label', () => {
  const now = new Date('2025-03-10T05:00:00Z'); // 12:00 WIB
  it.each([
    [
      'returned although past due',
      { status: 'returned', due_date: '2025-03-01', return_date: '2025-03-05' },
      false,
      'Dikembalikan',
    ],
    ['out, due yesterday', { status: 'borrowed', due_date: '2025-03-09' }, true, 'Terlambat'],
    ['out, due tomorrow', { status: 'borrowed', due_date: '2025-03-11' }, false, 'Dipinjam'],
    ['out, no due date', { status: 'borrowed' }, false, 'Dipinjam'],
    ['out, empty due date', { status: 'borrowed', due_date: '' }, false, 'Dipinjam'],
    ['out, due date-time an hour ago', { status: 'borrowed', due_date: '2025-03-10T04:00:00Z' }, true, 'Terlambat'],
  ])('%s', (_, loan, late, label) => {
    expect(isLate(loan, now)).toBe(late);
    expect(statusLabel(loan, now)).toBe(label);
  });

  // A plain date is midnight UTC: 07:00 in Western Indonesian Time.
  it.each([
    ['06:59 WIB on the due day', '2025-03-09T23:59:00Z', false, 'Dipinjam'],
    ['07:00 WIB on the due day', '2025-03-10T00:00:00Z', false, 'Dipinjam'],
    ['07:01 WIB on the due day', '2025-03-10T00:01:00Z', true, 'Terlambat'],
  ])('due 2025-03-10, at %s', (_, at, late, label) => {
    const loan = { status: 'borrowed', due_date: '2025-03-10' };
    expect(isLate(loan, new Date(at))).toBe(late);
    expect(statusLabel(loan, new Date(at))).toBe(label);
  });
});

describe('row texts', () => {
  it.each([
    [
      'member and book records',
      {
        member: { name: 'Ani' },
        member_name: 'x',
        member_type: 'student',
        book: { title: 'Laskar', call_number: '813 HIR l' },
        book_title: 'y',
      },
      ['Ani', 'Siswa', 'Laskar', '813 HIR l'],
    ],
    [
      'flat names',
      { member_name: 'Pak Budi', member_type: 'employee', book_title: 'Bumi' },
      ['Pak Budi', 'Guru/Pegawai', 'Bumi', '-'],
    ],
    ['nothing', {}, ['-', 'Guru/Pegawai', '-', '-']],
  ])('%s', (_, loan, expected) => {
    expect([borrowerName(loan), borrowerGroup(loan), bookTitle(loan), callNumber(loan)]).toEqual(expected);
  });
});
