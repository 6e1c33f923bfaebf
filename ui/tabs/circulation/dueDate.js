// The due date a loan made now would get, counted in local calendar days: the service dates the
// loan by the school's own day, which is the counter's local day, whatever loan date it is sent.
import { addLocalDays, formatDate } from '../../lib/format.js';
import { deskDefaults } from './deskDefaults.js';

/** "15 Mar 2025": the local date of `now` plus `loanDays` (7 when 0 or missing). */
export function dueDatePreview(loanDays, now = new Date()) {
  return formatDate(addLocalDays(loanDays || deskDefaults.loanDays, now));
}
