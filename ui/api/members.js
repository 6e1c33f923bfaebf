// The school's members: the paged directory and the card lookup of the desk.
import { apiClient, payloadOf, readShapedPage } from './client.js';

const MEMBERS = '/modules/perpustakaan/members';
const SCAN_MEMBER = '/modules/perpustakaan/qr/scan-member';

/** One page of members; resolves to { rows, total, lastPage }, or null for an answer that is no page. */
export async function listMembers(params) {
  return readShapedPage(await apiClient.get(MEMBERS, { params }));
}

/** Looks up a scanned member card; resolves to the answer's payload. */
export async function scanMember(body) {
  return payloadOf(await apiClient.post(SCAN_MEMBER, body));
}
