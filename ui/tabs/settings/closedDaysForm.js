// The form for one of the school's closures: what it starts as, what must be right before it is
// sent (the service checks the same and has the last word) and how a closure reads in the list.
import { formatDate } from '../../lib/format.js';

// As the service holds it: a longer closure is a mistyped year.
const longestClosure = 366;

/** An empty form, or one holding `closure` for editing. */
export function closedDaysForm(closure = null) {
  return closure
    ? { id: closure.id, name: closure.name, startDate: closure.startDate, endDate: closure.endDate }
    : { id: null, name: '', startDate: '', endDate: '' };
}

/** "29 Mar 2025 s.d. 11 Apr 2025", or the one day of a single closed day. */
export function closedDaysSpan({ startDate, endDate }) {
  return !endDate || endDate === startDate
    ? formatDate(startDate)
    : `${formatDate(startDate)} s.d. ${formatDate(endDate)}`;
}

/** The number of days a closure shuts the school. */
export function closedDayCount({ startDate, endDate }) {
  const day = (iso) => Date.parse(`${iso}T00:00:00Z`);
  return Math.round((day(endDate || startDate) - day(startDate)) / 86400000) + 1;
}

/**
 * What keeps `form` from being sent, as the operator is told it; '' when nothing does. An empty
 * end makes a single day. `kept` are the school's closures as listed; the form's own is skipped.
 */
export function closedDaysFault(form, kept) {
  const name = form.name.trim();
  if (!name) return 'Nama hari libur wajib diisi.';
  if (!form.startDate) return 'Tanggal mulai wajib diisi.';
  const endDate = form.endDate || form.startDate;
  if (endDate < form.startDate) return 'Tanggal selesai tidak boleh sebelum tanggal mulai.';
  if (closedDayCount({ startDate: form.startDate, endDate }) > longestClosure) {
    return `Hari libur paling lama ${longestClosure} hari; periksa tahun pada tanggal mulai dan selesai.`;
  }
  const other = kept.find((c) => c.id !== form.id && c.startDate <= endDate && form.startDate <= c.endDate);
  if (other) {
    return `${closedDaysSpan({ startDate: form.startDate, endDate })} bertumpang tindih dengan "${other.name}" (${closedDaysSpan(other)}).`;
  }
  return '';
}
