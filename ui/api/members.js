// The school's members: the paged directory and the card lookup of the desk.
import { apiClient, hasPageShape, payloadOf, readPage } from './client.js';

const MEMBERS = '/modules/perpustakaan/members';
const SCAN_MEMBER = '/modules/perpustakaan/qr/scan-member';

/** One page of members; resolves to { rows, total, lastPage }, or null for an answer that is no page. */
export async function listMembers(params) {
  const response = await apiClient.get(MEMBERS, { params });
  return hasPageShape(response) ? readPage(response) : null;
}

/** Looks up a scanned member card; resolves to the answer's payload. */
export async function scanMember(body) {
  return payloadOf(await apiClient.post(SCAN_MEMBER, body));
}
