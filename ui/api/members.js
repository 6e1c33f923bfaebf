// The school's members: the paged directory, fine payments and what member cards are printed
// from. The desk's card lookup is in scans.js.
import { apiClient, payloadOf, readShapedPage } from './client.js';
import { directoryMemberRecord, finePaymentRecord, memberCardRecord, memberGroupRecord } from './records.js';

const MEMBERS = '/modules/perpustakaan/members';

/**
 * One page of the directory; resolves to { rows, total, lastPage } with directoryMemberRecord
 * rows, or null for an answer that is no page.
 */
export async function listMembers(params) {
  const page = readShapedPage(await apiClient.get(MEMBERS, { params }));
  return page && { ...page, rows: page.rows.map(directoryMemberRecord) };
}

// The service's largest page of cards.
const CARDS_PER_REQUEST = 100;

/** The classes and staff groups cards are printed for, pupils first; resolves to memberGroupRecord rows. */
export async function listMemberGroups() {
  const groups = payloadOf(await apiClient.get(`${MEMBERS}/groups`));
  return Array.isArray(groups) ? groups.map(memberGroupRecord) : [];
}

/**
 * Every member of one group ({ memberType, name } of listMemberGroups), read page by page;
 * resolves to memberCardRecord rows by name.
 */
export async function listGroupCards({ memberType, name }) {
  const cards = [];
  for (let page = 1; ; page += 1) {
    const answer = readShapedPage(
      await apiClient.get(`${MEMBERS}/cards`, {
        params: { type: memberType, group: name, page, per_page: CARDS_PER_REQUEST },
      }),
    );
    if (!answer) return cards;
    cards.push(...answer.rows.map(memberCardRecord));
    if (page >= answer.lastPage || answer.rows.length === 0) return cards;
  }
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
