// The school's members: the paged directory and fine payments. The desk's card lookup is in
// scans.js.
import { apiClient, payloadOf, readShapedPage } from './client.js';
import { directoryMemberRecord, finePaymentRecord } from './records.js';

const MEMBERS = '/modules/perpustakaan/members';

/**
 * One page of the directory; resolves to { rows, total, lastPage } with directoryMemberRecord
 * rows, or null for an answer that is no page.
 */
export async function listMembers(params) {
  const page = readShapedPage(await apiClient.get(MEMBERS, { params }));
  return page && { ...page, rows: page.rows.map(directoryMemberRecord) };
}

/**
 * Records a payment of `amount` rupiah towards member `memberId`'s unpaid fines under
 * `requestKey`; resolves to finePaymentRecord: { payment, unpaidFinesTotal } (the total still
 * unpaid after it).
 */
export async function payMemberFines(memberId, { amount, requestKey }) {
  return finePaymentRecord(
    payloadOf(
      await apiClient.post(`${MEMBERS}/${encodeURIComponent(memberId)}/fine-payments`, {
        amount,
        request_key: requestKey,
      }),
    ),
  );
}
