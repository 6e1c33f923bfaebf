// Display formats of the workstation (locale "id-ID") and the date rules of circulation.

const dateOnly = /^\d{4}-\d{2}-\d{2}$/;
const dateParts = { day: '2-digit', month: 'short', year: 'numeric' };

// Building an Intl formatter costs far more than using one, and a desk render formats every
// date it shows; each set of options gets one formatter, kept for the page's life.
const formatters = new Map();
function formatter(Kind, options) {
  const key = `${Kind.name}:${JSON.stringify(options)}`;
  let found = formatters.get(key);
  if (!found) {
    found = new Kind('id-ID', options);
    formatters.set(key, found);
  }
  return found;
}

function isEmpty(value) {
  return value === null || value === undefined || value === '';
}

// A plain YYYY-MM-DD names a calendar day; it is shown as that day in every time zone.
function toDisplayable(value) {
  if (typeof value === 'string' && dateOnly.test(value)) {
    return { date: new Date(`${value}T00:00:00Z`), timeZone: 'UTC' };
  }
  return { date: value instanceof Date ? value : new Date(value), timeZone: undefined };
}

/** "05 Mar 2025"; "-" when empty; unreadable values are shown as given. */
export function formatDate(value) {
  if (isEmpty(value)) return '-';
  const { date, timeZone } = toDisplayable(value);
  if (Number.isNaN(date.getTime())) return String(value);
  return formatter(Intl.DateTimeFormat, { ...dateParts, timeZone }).format(date);
}

/** "05 Mar 2025, 14.30" in local time; "-" when empty. */
export function formatDateTime(value) {
  if (isEmpty(value)) return '-';
  const { date, timeZone } = toDisplayable(value);
  if (Number.isNaN(date.getTime())) return String(value);
  return formatter(Intl.DateTimeFormat, {
    ...dateParts,
    hour: '2-digit',
    minute: '2-digit',
    hour12: false,
    timeZone,
  }).format(date);
}

/** Local clock time "14.05.09". */
export function formatTime(date = new Date()) {
  return formatter(Intl.DateTimeFormat, {
    hour: '2-digit',
    minute: '2-digit',
    second: '2-digit',
    hour12: false,
  }).format(date);
}

/** "Rp 12.500", "Rp 1.234.567,5": up to three decimals; a missing amount counts as 0. */
export function formatRupiah(amount) {
  return `Rp ${formatAmount(amount)}`;
}

/** "Rp 15.000": whole rupiah, for totals; a missing amount counts as 0. */
export function formatRupiahWhole(amount) {
  return `Rp ${formatter(Intl.NumberFormat, { maximumFractionDigits: 0 }).format(Number(amount) || 0)}`;
}

/** The number as "id-ID" writes it, up to three decimals (no currency sign). */
export function formatAmount(amount) {
  return formatter(Intl.NumberFormat, { maximumFractionDigits: 3 }).format(Number(amount) || 0);
}

/** Today's calendar date in UTC, YYYY-MM-DD: the date the service receives for "today". */
export function todayUtc(now = new Date()) {
  return now.toISOString().slice(0, 10);
}

/** Local midnight `days` calendar days after the local date of `now` (due-date previews). */
export function addLocalDays(days, now = new Date()) {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);
}

/**
 * Whether `value`, read as an instant, lies before `now`. A date without a time is midnight
 * UTC of that day; a date-time without an offset is local time. Empty or unreadable: false.
 */
export function isOverdue(value, now = new Date()) {
  if (isEmpty(value)) return false;
  const instant = typeof value === 'string' && dateOnly.test(value) ? new Date(`${value}T00:00:00Z`) : new Date(value);
  const time = instant.getTime();
  return !Number.isNaN(time) && time < now.getTime();
}
