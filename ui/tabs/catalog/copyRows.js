// What the copies view shows of a copy: where it is in words, and the changes its place allows.
// The service decides; these only keep the operator from asking for what it would refuse.
import { formatDate } from '../../lib/format.js';

const STATUS_LABELS = Object.freeze({
  available: 'Di rak',
  borrowed: 'Dipinjam',
  lost: 'Hilang',
  damaged: 'Rusak',
  withdrawn: 'Dikeluarkan',
});

/** The status in a word; an unknown status is shown as sent. */
export function statusLabel(status) {
  return STATUS_LABELS[status] ?? status;
}

/**
 * Who has a lent copy and until when ("Ani (VII A) s.d. 08 Mar 2025"); for a copy kept at the
 * counter, whom it waits for ("Disimpan untuk: Budi, VII A s.d. 06 Jan 2027"); else "".
 */
export function holderText(copy) {
  if (copy.keptFor) return `Disimpan untuk: ${copy.keptFor.heldForLabel} s.d. ${formatDate(copy.keptFor.readyUntil)}`;
  if (copy.status !== 'borrowed') return '';
  const who = copy.borrowerName ? `${copy.borrowerName}${copy.borrowerClass ? ` (${copy.borrowerClass})` : ''}` : '-';
  return copy.dueDate ? `${who} s.d. ${formatDate(copy.dueDate)}` : who;
}

// A lent copy can only be reported lost; anything else waits until it is back at the desk.
const ACTIONS = Object.freeze({
  available: ['lost', 'damaged', 'withdrawn'],
  borrowed: ['lost'],
  lost: ['available'],
  damaged: ['available', 'withdrawn'],
  withdrawn: ['available'],
});

const ACTION_LABELS = Object.freeze({
  lost: 'Tandai Hilang',
  damaged: 'Tandai Rusak',
  withdrawn: 'Keluarkan',
  available: 'Kembali ke Rak',
});

/** The changes offered for a copy: [{ status, label }]. */
export function copyActions(status) {
  return (ACTIONS[status] ?? []).map((next) => ({ status: next, label: ACTION_LABELS[next] }));
}

/** One loan of a copy's history as a line: "Ani (VII A) · 01 Mar 2025 – 06 Mar 2025 (hilang)". */
export function historyLine(loan) {
  const who = `${loan.memberName || '-'}${loan.memberClass ? ` (${loan.memberClass})` : ''}`;
  const until = loan.returnDate
    ? formatDate(loan.returnDate)
    : `belum kembali, jatuh tempo ${formatDate(loan.dueDate)}`;
  const condition = loan.condition === 'lost' ? ' (hilang)' : '';
  return `${who} · ${formatDate(loan.loanDate)} – ${until}${condition}`;
}
