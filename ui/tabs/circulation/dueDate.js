// The due date a loan made now would get, counted in local calendar days: the service dates the
// loan by the school's own day, which is the counter's local day, whatever loan date it is sent.
// Like the service, it moves a due date that falls on a day the school is closed to the next
// open day.
import { addLocalDays, formatDate } from '../../lib/format.js';
import { deskDefaults } from './deskDefaults.js';

const isoDay = (date) =>
  `${date.getFullYear()}-${String(date.getMonth() + 1).padStart(2, '0')}-${String(date.getDate()).padStart(2, '0')}`;

/**
 * The local due date (midnight) of a loan of `loanDays` made at `now`, moved past the closures
 * it falls in. `closedDays` as the desk's records hold them ({ startDate, endDate }, YYYY-MM-DD).
 */
function dueDateOf(loanDays, closedDays = [], now = new Date()) {
  let due = addLocalDays(loanDays || deskDefaults.loanDays, now);
  // In start order one pass is enough: moving past one closure can only land in a later one.
  const inOrder = [...closedDays].sort((a, b) => a.startDate.localeCompare(b.startDate));
  for (const closure of inOrder) {
    const day = isoDay(due);
    if (closure.startDate <= day && day <= closure.endDate) {
      const [year, month, date] = closure.endDate.split('-').map(Number);
      due = new Date(year, month - 1, date + 1);
    }
  }
  return due;
}

/** "15 Mar 2025": `dueDateOf` as the desk shows it (7 days when `loanDays` is 0 or missing). */
export function dueDatePreview(loanDays, closedDays = [], now = new Date()) {
  return formatDate(dueDateOf(loanDays, closedDays, now));
}
