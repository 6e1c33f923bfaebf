// Runs in the library's own zone (WIB, UTC+7), where the loan date and the preview can differ.
import { expect, it } from 'vitest';
import { todayUtc } from '../../lib/format.js';
import { dueDatePreview } from './dueDate.js';

it.each([
  ['10:00 WIB, 14 days', '2025-03-01T03:00:00Z', 14, '15 Mar 2025', '2025-03-01'],
  ['06:00 WIB, 14 days: the UTC date is still the day before', '2025-02-28T23:00:00Z', 14, '15 Mar 2025', '2025-02-28'],
  ['23:30 WIB, 7 days', '2025-03-01T16:30:00Z', 7, '08 Mar 2025', '2025-03-01'],
  ['0 days counts as 7', '2025-03-01T03:00:00Z', 0, '08 Mar 2025', '2025-03-01'],
  ['missing days count as 7', '2025-03-01T03:00:00Z', undefined, '08 Mar 2025', '2025-03-01'],
  ['across a month and a year', '2025-12-28T03:00:00Z', 7, '04 Jan 2026', '2025-12-28'],
  ['into a leap day', '2024-02-22T03:00:00Z', 7, '29 Feb 2024', '2024-02-22'],
])('%s', (_, instant, loanDays, preview, loanDate) => {
  const now = new Date(instant);
  expect(dueDatePreview(loanDays, [], now)).toBe(preview);
  expect(todayUtc(now)).toBe(loanDate);
});

const lebaran = { id: 1, name: 'Libur Idul Fitri', startDate: '2025-03-29', endDate: '2025-04-11' };
const eid = { id: 2, name: 'Hari Raya Idul Fitri', startDate: '2025-03-28', endDate: '2025-03-28' };
const mayDay = { id: 3, name: 'Hari Buruh', startDate: '2025-05-01', endDate: '2025-05-01' };

// Lent at 10:00 WIB; the same days the service moves its due dates past.
it.each([
  ['inside two closed weeks', '2025-03-24T03:00:00Z', 7, [lebaran], '12 Apr 2025'],
  ['on the first closed day', '2025-03-22T03:00:00Z', 7, [lebaran], '12 Apr 2025'],
  ['on the last closed day', '2025-04-04T03:00:00Z', 7, [lebaran], '12 Apr 2025'],
  ['the day before a closure', '2025-03-20T03:00:00Z', 7, [lebaran], '27 Mar 2025'],
  ['a single closed day', '2025-04-24T03:00:00Z', 7, [mayDay], '02 Mei 2025'],
  ['a closed day right before a closure, listed after it', '2025-03-21T03:00:00Z', 7, [lebaran, eid], '12 Apr 2025'],
  ['a closure already over', '2025-04-14T03:00:00Z', 7, [lebaran], '21 Apr 2025'],
  ['23:30 WIB: the local day counts', '2025-03-21T16:30:00Z', 7, [eid], '29 Mar 2025'],
])('closed days: %s', (_, instant, loanDays, closedDays, preview) => {
  expect(dueDatePreview(loanDays, closedDays, new Date(instant))).toBe(preview);
});
