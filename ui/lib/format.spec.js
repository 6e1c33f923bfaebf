import { describe, expect, it } from 'vitest';
import {
  addLocalDays,
  formatAmount,
  formatDate,
  formatDateTime,
  formatRupiah,
  formatRupiahWhole,
  formatTime,
  isOverdue,
  todayUtc,
} from './format.js';

const zone = process.env.TZ;

it('runs in the zone its project names', () => {
  const offset = new Date('2025-03-01T00:00:00Z').getTimezoneOffset();
  expect(offset).toBe(zone === 'UTC' ? 0 : -420);
});

describe('formatDate', () => {
  it.each([
    ['2025-03-05', '05 Mar 2025'],
    ['2025-08-17', '17 Agu 2025'],
    ['2025-12-01', '01 Des 2025'],
    ['2025-05-09T20:15:00', '09 Mei 2025'],
    [new Date(2025, 9, 3, 23, 59), '03 Okt 2025'],
    ['', '-'],
    [null, '-'],
    [undefined, '-'],
    ['bukan tanggal', 'bukan tanggal'],
  ])('%s → %s', (value, shown) => {
    expect(formatDate(value)).toBe(shown);
  });
});

describe('formatDateTime', () => {
  it.each([
    ['2025-03-05T14:30:00', '05 Mar 2025, 14.30'],
    [new Date(2025, 0, 2, 7, 5), '02 Jan 2025, 07.05'],
    ['', '-'],
  ])('%s → %s', (value, shown) => {
    expect(formatDateTime(value)).toBe(shown);
  });
});

it('formatTime writes the local clock with full stops', () => {
  expect(formatTime(new Date(2025, 0, 1, 14, 5, 9))).toBe('14.05.09');
});

describe('rupiah', () => {
  it.each([
    [12500, 'Rp 12.500'],
    [1234567.5, 'Rp 1.234.567,5'],
    [1500.12345, 'Rp 1.500,123'],
    [0, 'Rp 0'],
    [undefined, 'Rp 0'],
    ['7500', 'Rp 7.500'],
  ])('formatRupiah(%s) → %s', (amount, shown) => {
    expect(formatRupiah(amount)).toBe(shown);
  });

  it.each([
    [15000, 'Rp 15.000'],
    [null, 'Rp 0'],
    [999.6, 'Rp 1.000'],
  ])('formatRupiahWhole(%s) → %s', (amount, shown) => {
    expect(formatRupiahWhole(amount)).toBe(shown);
  });

  it('formatAmount has no currency sign', () => {
    expect(formatAmount(1234567.5)).toBe('1.234.567,5');
  });
});

describe('loan dates', () => {
  // 1 March 2025 in WIB (UTC+7): before 07:00 the UTC date is still 28 February.
  it.each([
    ['2025-03-01T06:00:00+07:00', '2025-02-28'],
    ['2025-03-01T07:00:00+07:00', '2025-03-01'],
    ['2025-03-01T10:00:00+07:00', '2025-03-01'],
    ['2025-12-31T23:59:59Z', '2025-12-31'],
  ])('todayUtc at %s is %s', (instant, today) => {
    expect(todayUtc(new Date(instant))).toBe(today);
  });

  it.each([
    [new Date(2025, 2, 1, 10, 0), 14, '15 Mar 2025'],
    [new Date(2025, 2, 1, 6, 0), 14, '15 Mar 2025'],
    [new Date(2025, 1, 20, 23, 30), 14, '06 Mar 2025'],
    [new Date(2024, 11, 25, 0, 1), 7, '01 Jan 2025'],
  ])('a loan made at local %s for %i days is due %s', (now, days, due) => {
    expect(formatDate(addLocalDays(days, now))).toBe(due);
  });

  it('the due date counts local calendar days, midnight to midnight', () => {
    const due = addLocalDays(3, new Date(2025, 2, 30, 18, 45));
    expect([due.getFullYear(), due.getMonth(), due.getDate(), due.getHours(), due.getMinutes()]).toEqual([
      2025, 3, 2, 0, 0,
    ]);
  });
});

describe('isOverdue', () => {
  it.each([
    ['date only, before its UTC midnight', '2025-03-01', '2025-03-01T06:59:00+07:00', false],
    ['date only, after its UTC midnight', '2025-03-01', '2025-03-01T07:01:00+07:00', true],
    ['date only, exactly at its UTC midnight', '2025-03-01', '2025-03-01T00:00:00Z', false],
    ['date-time with offset, passed', '2025-03-01T10:00:00+07:00', '2025-03-01T03:00:01Z', true],
    ['date-time with offset, ahead', '2025-03-01T10:00:00+07:00', '2025-03-01T02:59:59Z', false],
    ['empty', '', '2030-01-01T00:00:00Z', false],
    ['null', null, '2030-01-01T00:00:00Z', false],
    ['unreadable', 'besok', '2030-01-01T00:00:00Z', false],
  ])('%s', (_, value, now, late) => {
    expect(isOverdue(value, new Date(now))).toBe(late);
  });

  it('reads a date-time without an offset as local time', () => {
    const now = new Date(2025, 2, 1, 10, 0, 0);
    expect(isOverdue('2025-03-01T09:59:59', now)).toBe(true);
    expect(isOverdue('2025-03-01T10:00:01', now)).toBe(false);
  });
});
