// The school's members: the paged directory, the card lookup of the desk and fine payments.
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

/**
 * Records a payment of `amount` rupiah towards member `memberId`'s unpaid fines under
 * `requestKey`; resolves to { payment, unpaidFinesTotal } (the total still unpaid after it).
 */
export async function payMemberFines(memberId, { amount, requestKey }) {
  const data = payloadOf(
    await apiClient.post(`${MEMBERS}/${encodeURIComponent(memberId)}/fine-payments`, {
      amount,
      request_key: requestKey,
    }),
  );
  return { payment: data?.payment ?? null, unpaidFinesTotal: Number(data?.unpaid_fines_total) || 0 };
}
