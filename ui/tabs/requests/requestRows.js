// What the queue of borrow requests shows for a request (a request record, records.js), and the
// rules of its actions.

export const PER_PAGE = 15;

// In the order of the filter; `actions` are the buttons a request in that status offers.
export const requestStatuses = Object.freeze([
  { code: 'pending', label: 'Menunggu', pillClass: 'bg-amber-100 text-amber-700', actions: 'decide' },
  { code: 'approved', label: 'Disetujui', pillClass: 'bg-emerald-100 text-emerald-700', actions: 'lend' },
  { code: 'rejected', label: 'Ditolak', pillClass: 'bg-rose-100 text-rose-700', actions: 'none' },
  { code: 'cancelled', label: 'Dibatalkan', pillClass: 'bg-slate-200 text-slate-700', actions: 'none' },
]);

const PLAIN_PILL = 'border border-slate-300 bg-white text-slate-600';

function statusOf(code) {
  return requestStatuses.find((status) => status.code === code);
}

/** The text of a status; a code outside the table is shown as it is. */
export function statusLabel(code) {
  return statusOf(code)?.label ?? String(code ?? '');
}

/** The pill colours of a status; a plain pill for a code outside the table. */
export function statusPillClass(code) {
  return statusOf(code)?.pillClass ?? PLAIN_PILL;
}

/** "decide" (approve / reject), "lend" (hand over to the desk) or "none". */
export function actionsFor(code) {
  return statusOf(code)?.actions ?? 'none';
}

/** The requester's name, else "-". */
export function requesterName(request) {
  return request.requesterName || '-';
}

/** "Siswa" for a pupil, "Guru/Pegawai" for anyone else. */
export function requesterKind(request) {
  return request.requesterType === 'student' ? 'Siswa' : 'Guru/Pegawai';
}

/** The requested title, else "-". */
export function requestTitle(request) {
  return request.title || '-';
}

/** The requested book's call number, else "-". */
export function requestCallNumber(request) {
  return request.callNumber || '-';
}

/**
 * What the desk is handed for an approved request: the requester's card code, and the requested
 * title by its id, with its title and call number to find and show it by.
 */
export function deskHandOver(request) {
  return {
    memberCode: request.cardCode,
    titleId: request.titleId,
    title: request.title,
    callNumber: request.callNumber,
  };
}

/** The counters of the summary strip: the requests on screen waiting, approved and rejected. */
export function pageCounters(requests) {
  const count = (code) => requests.filter((request) => request.status === code).length;
  return { pending: count('pending'), approved: count('approved'), rejected: count('rejected') };
}

/** The query of one page: `status` only when a status is chosen. */
export function requestQuery({ page, statusFilter }) {
  return { page, per_page: PER_PAGE, ...(statusFilter ? { status: statusFilter } : {}) };
}

/**
 * The self-closing notice of a decided request; `hold` (holdRecord) when the approval put the
 * member in the queue of a title with no copy on the shelf.
 */
export function decisionNotice(status, request, hold = null) {
  const title = requestTitle(request);
  if (status !== 'approved') {
    return { title: 'Reservasi Ditolak', text: `Reservasi buku "${title}" telah ditolak.`, icon: 'info' };
  }
  const queued = hold
    ? ` Buku sedang tidak tersedia; ${hold.memberName} masuk antrean pesanan (urutan ke-${hold.position}).`
    : '';
  return { title: 'Reservasi Disetujui', text: `Reservasi buku "${title}" telah disetujui.${queued}`, icon: 'success' };
}
