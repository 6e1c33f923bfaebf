// Holds: a member's place in a title's queue, the title's queue and the member's holds. Every
// hold comes back as holdRecord (records.js).
import { apiClient, payloadOf } from './client.js';
import { holdRecord, holdRecords } from './records.js';

const HOLDS = '/modules/perpustakaan/holds';

function oneHold(payload) {
  return payload !== null && typeof payload === 'object' && !Array.isArray(payload) ? holdRecord(payload) : null;
}

/** Puts member `memberId` in the queue of title `bookId` under `requestKey`; resolves to the hold, or null. */
export async function placeHold({ memberId, bookId, requestKey }) {
  return oneHold(
    payloadOf(await apiClient.post(HOLDS, { member_id: memberId, book_id: bookId, request_key: requestKey })),
  );
}

/** Takes hold `id` out of its queue; resolves to the cancelled hold, or null. */
export async function cancelHold(id) {
  return oneHold(payloadOf(await apiClient.post(`${HOLDS}/${encodeURIComponent(id)}/cancel`, {})));
}

/** The open holds of title `bookId`, kept copies first, then the queue in order. */
export async function listBookHolds(bookId) {
  return holdRecords(payloadOf(await apiClient.get(`/modules/perpustakaan/books/${encodeURIComponent(bookId)}/holds`)));
}

/** The open holds of member `memberId`, oldest first. */
export async function listMemberHolds(memberId) {
  return holdRecords(
    payloadOf(await apiClient.get(`/modules/perpustakaan/members/${encodeURIComponent(memberId)}/holds`)),
  );
}
