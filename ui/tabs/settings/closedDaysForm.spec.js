import { describe, expect, it } from 'vitest';
import { closedDayCount, closedDaysFault, closedDaysForm, closedDaysSpan } from './closedDaysForm.js';

const lebaran = { id: 1, name: 'Libur Idul Fitri', startDate: '2025-03-29', endDate: '2025-04-11' };
const mayDay = { id: 2, name: 'Hari Buruh', startDate: '2025-05-01', endDate: '2025-05-01' };
const kept = [lebaran, mayDay];
const form = (name, startDate, endDate = '', id = null) => ({ id, name, startDate, endDate });

describe('closedDaysFault', () => {
  it.each([
    ['a free range', form('Libur Semester', '2025-06-23', '2025-07-11'), ''],
    ['a single day without an end', form('Hari Raya Nyepi', '2025-03-28'), ''],
    ['the day right after a closure', form('Cuti Bersama', '2025-04-12', '2025-04-12'), ''],
    ['a closure edited over its own days', form('Lebaran', '2025-03-31', '2025-04-11', 1), ''],
    ['no name', form('  ', '2025-06-23'), 'Nama hari libur wajib diisi.'],
    ['a whole leap year', form('Renovasi Gedung', '2028-01-01', '2028-12-31'), ''],
    [
      'a mistyped year',
      form('Libur Semester', '2025-06-23', '2052-07-11'),
      'Hari libur paling lama 366 hari; periksa tahun pada tanggal mulai dan selesai.',
    ],
    ['no start', form('Libur', ''), 'Tanggal mulai wajib diisi.'],
    [
      'an end before the start',
      form('Libur', '2025-06-23', '2025-06-20'),
      'Tanggal selesai tidak boleh sebelum tanggal mulai.',
    ],
    [
      'inside another closure',
      form('Cuti Bersama', '2025-04-07'),
      '07 Apr 2025 bertumpang tindih dengan "Libur Idul Fitri" (29 Mar 2025 s.d. 11 Apr 2025).',
    ],
    [
      'over a single closed day',
      form('Libur Panjang', '2025-04-28', '2025-05-02'),
      '28 Apr 2025 s.d. 02 Mei 2025 bertumpang tindih dengan "Hari Buruh" (01 Mei 2025).',
    ],
    [
      'an edit moved over another closure',
      form('Hari Buruh', '2025-04-10', '2025-05-01', 2),
      '10 Apr 2025 s.d. 01 Mei 2025 bertumpang tindih dengan "Libur Idul Fitri" (29 Mar 2025 s.d. 11 Apr 2025).',
    ],
  ])('%s', (_, entry, fault) => {
    expect(closedDaysFault(entry, kept)).toBe(fault);
  });
});

it.each([
  [lebaran, '29 Mar 2025 s.d. 11 Apr 2025', 14],
  [mayDay, '01 Mei 2025', 1],
  [{ startDate: '2024-02-28', endDate: '2024-03-01' }, '28 Feb 2024 s.d. 01 Mar 2024', 3],
])('%j reads "%s", %i days', (closure, span, days) => {
  expect(closedDaysSpan(closure)).toBe(span);
  expect(closedDayCount(closure)).toBe(days);
});

it('starts empty, or as the closure being edited', () => {
  expect(closedDaysForm()).toEqual({ id: null, name: '', startDate: '', endDate: '' });
  expect(closedDaysForm(lebaran)).toEqual(lebaran);
});
