// What the stock-take view says about a session and each copy: the running count, the state of
// a session, what a scan found, the report's sections. Pure, so each rule is read in one place.
import { formatDate } from '../../lib/format.js';

/** The newest scans shown; the count covers every scan, the list only the latest. */
export const SHOWN_SCANS = 100;

const sessionStates = Object.freeze({ open: 'Berjalan', paused: 'Dijeda', finished: 'Selesai' });

/** A session's state as the operator reads it. */
export function sessionStateLabel(status) {
  return sessionStates[status] ?? status;
}

/** "12 / 40 eksemplar": the copies on the shelf seen of those expected. */
export function progressText(session) {
  return `${session.seen} / ${session.expected} eksemplar`;
}

/** How far the count is, 0 to 100. */
export function progressPercent(session) {
  if (!(session.expected > 0)) return 0;
  return Math.min(100, Math.round((session.seen / session.expected) * 100));
}

/** Where a copy belongs: "Kelas DDC 500 · Rak B-02" (the shelf when the catalogue has one). */
export function homeText(copy) {
  const cls = copy.ddcClass ? `Kelas DDC ${copy.ddcClass}` : '';
  return [cls, copy.shelfLocation].filter(Boolean).join(' · ');
}

/** Who has a copy out and until when: "Ani (VII A), jatuh tempo 05 Mar 2025". */
export function holderText(copy) {
  const who = copy.borrowerClass ? `${copy.borrowerName} (${copy.borrowerClass})` : copy.borrowerName;
  return copy.dueDate ? `${who}, jatuh tempo ${formatDate(copy.dueDate)}` : who;
}

/**
 * What one scan found, most pressing first: [{ key, text }] with key "out_of_place", "on_loan",
 * "found", "damaged", "withdrawn" or "in_place".
 */
export function scanFindings(copy) {
  const findings = [];
  if (copy.outOfPlace) findings.push({ key: 'out_of_place', text: `Salah tempat: milik ${homeText(copy)}` });
  if (copy.status === 'borrowed') findings.push({ key: 'on_loan', text: `Tercatat dipinjam: ${holderText(copy)}` });
  if (copy.found) findings.push({ key: 'found', text: 'Ditemukan kembali, kini tercatat di rak' });
  if (copy.status === 'damaged') findings.push({ key: 'damaged', text: 'Tercatat rusak' });
  if (copy.status === 'withdrawn') findings.push({ key: 'withdrawn', text: 'Tercatat dikeluarkan dari koleksi' });
  if (findings.length === 0) findings.push({ key: 'in_place', text: 'Sesuai' });
  return findings;
}

/** The scan list after `copy` was scanned: newest first, a copy scanned again moved to the top. */
export function withScan(rows, copy) {
  return [copy, ...rows.filter((row) => row.copyId !== copy.copyId)].slice(0, SHOWN_SCANS);
}

/** A resumed session's scans (oldest first from the service) as the list shows them. */
export function shownScans(scans) {
  return scans.slice(-SHOWN_SCANS).reverse();
}

/** The rows a report section lists; a count barely begun would list a whole class as not seen. */
export const SHOWN_REPORT_ROWS = 200;

/**
 * The report's sections in the order the librarian acts on them, empty ones included:
 * [{ key, title, count, rows, more }], `rows` the first SHOWN_REPORT_ROWS, `more` those left out.
 */
export function reportSections(report) {
  const section = (key, title, all) => ({
    key,
    title,
    count: all.length,
    rows: all.slice(0, SHOWN_REPORT_ROWS),
    more: Math.max(0, all.length - SHOWN_REPORT_ROWS),
  });
  return [
    section('not_seen', 'Tidak Ditemukan di Rak', report.notSeen),
    section('on_loan', 'Ada di Rak tetapi Tercatat Dipinjam', report.onLoan),
    section('out_of_place', 'Salah Tempat', report.outOfPlace),
    section('found', 'Ditemukan Kembali', report.found),
  ];
}

/** The choices of one scope ("class" or "shelf") for the scope selection. */
export function scopeOptions(choices, scope) {
  return choices
    .filter((choice) => choice.scope === scope)
    .map((choice) => ({
      value: choice.scopeValue,
      text: `${choice.label}${choice.name ? ` – ${choice.name}` : ''} (${choice.copiesOnShelf} eksemplar)`,
    }));
}
