// Members' borrow requests: the paged queue and the decision on one request.
import { apiClient, payloadOf, readPage } from './client.js';
import { requestRecord } from './records.js';

const REQUESTS = '/modules/perpustakaan/requests';

/** One page of requests; resolves to { rows, total, lastPage } with requestRecord rows. */
export async function listRequests(params) {
  const page = readPage(await apiClient.get(REQUESTS, { params }));
  return { ...page, rows: page.rows.map(requestRecord) };
}

/** Sets the status of request `id`; resolves to the answer's payload. */
export async function updateRequestStatus(id, status) {
  return payloadOf(await apiClient.patch(`${REQUESTS}/${encodeURIComponent(id)}/status`, { status }));
}
