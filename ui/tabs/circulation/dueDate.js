// The due date a loan made now would get, counted in local calendar days, while the service is
// sent today's date in UTC as the loan date: before 07:00 WIB these are different days.
import { addLocalDays, formatDate } from '../../lib/format.js';
import { deskDefaults } from './deskDefaults.js';

/** "15 Mar 2025": the local date of `now` plus `loanDays` (7 when 0 or missing). */
export function dueDatePreview(loanDays, now = new Date()) {
  return formatDate(addLocalDays(loanDays || deskDefaults.loanDays, now));
}
