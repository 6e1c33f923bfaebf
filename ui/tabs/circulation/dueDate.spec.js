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
  expect(dueDatePreview(loanDays, now)).toBe(preview);
  expect(todayUtc(now)).toBe(loanDate);
});
