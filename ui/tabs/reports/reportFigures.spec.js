import { describe, expect, it } from 'vitest';
import { bookTitle, borrowerGroup, borrowerName, callNumber, isLate, statusLabel } from './reportFigures.js';

describe('late rule and status label', () => {
  const now = new Date('2025-03-10T05:00:00Z'); // 12:00 WIB
  it.each([
    [
      'returned although past due',
      { status: 'returned', dueDate: '2025-03-01', returnDate: '2025-03-05' },
      false,
      'Dikembalikan',
    ],
    ['out, due yesterday', { status: 'borrowed', dueDate: '2025-03-09' }, true, 'Terlambat'],
    ['lent and undone, past due', { status: 'cancelled', dueDate: '2025-03-09' }, false, 'Dibatalkan'],
    ['out, due tomorrow', { status: 'borrowed', dueDate: '2025-03-11' }, false, 'Dipinjam'],
    ['out, no due date', { status: 'borrowed' }, false, 'Dipinjam'],
    ['out, empty due date', { status: 'borrowed', dueDate: '' }, false, 'Dipinjam'],
    ['out, due date-time an hour ago', { status: 'borrowed', dueDate: '2025-03-10T04:00:00Z' }, true, 'Terlambat'],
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
    const loan = { status: 'borrowed', dueDate: '2025-03-10' };
    expect(isLate(loan, new Date(at))).toBe(late);
    expect(statusLabel(loan, new Date(at))).toBe(label);
  });
});

describe('row texts', () => {
  it.each([
    [
      'a full loan',
      { memberName: 'Ani', memberType: 'student', title: 'Laskar', callNumber: '813 HIR l' },
      ['Ani', 'Siswa', 'Laskar', '813 HIR l'],
    ],
    [
      'staff',
      { memberName: 'Pak Budi', memberType: 'employee', title: 'Bumi' },
      ['Pak Budi', 'Guru/Pegawai', 'Bumi', '-'],
    ],
    ['nothing known', { memberName: '', memberType: '', title: '', callNumber: '' }, ['-', 'Guru/Pegawai', '-', '-']],
  ])('%s', (_, loan, expected) => {
    expect([borrowerName(loan), borrowerGroup(loan), bookTitle(loan), callNumber(loan)]).toEqual(expected);
  });
});
