// Members' borrow requests: the paged queue and the decision on one request.
import { apiClient, payloadOf, readPage } from './client.js';
import { holdRecord, requestRecord } from './records.js';

const REQUESTS = '/modules/perpustakaan/requests';

/** One page of requests; resolves to { rows, total, lastPage } with requestRecord rows. */
export async function listRequests(params) {
  const page = readPage(await apiClient.get(REQUESTS, { params }));
  return { ...page, rows: page.rows.map(requestRecord) };
}

/**
 * Sets the status of request `id`; resolves to { hold }: the member's place in the title's queue
 * (holdRecord) when the approval found no copy on the shelf, else null.
 */
export async function updateRequestStatus(id, status) {
  const payload = payloadOf(await apiClient.patch(`${REQUESTS}/${encodeURIComponent(id)}/status`, { status }));
  const hold = payload?.hold;
  return { hold: hold !== null && typeof hold === 'object' && !Array.isArray(hold) ? holdRecord(hold) : null };
}
