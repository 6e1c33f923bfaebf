// "Pesan": a member joins the queue of a title none of whose copies is on the shelf, at the desk
// or from the catalogue. The hold goes out under a key per member and title, so "Pesan" sent again
// after a lost answer is answered with the first hold instead of a second place in the queue.
import { failureText } from '../../api/client.js';
import { placeHold } from '../../api/holds.js';
import { pendingRequestKeys } from './pendingRequestKeys.js';

const holdKeys = pendingRequestKeys();

/**
 * Puts member `memberId` in the queue of title `bookId`. Resolves to { hold } (holdRecord) or
 * { reason } when the service refused it.
 */
export async function holdTitle(memberId, bookId) {
  try {
    const hold = await holdKeys.send(`hold:${memberId}:${bookId}`, (requestKey) =>
      placeHold({ memberId, bookId, requestKey }),
    );
    return { hold };
  } catch (error) {
    return { reason: failureText(error, 'Pesanan buku tidak dapat dicatat.') };
  }
}

/** Whether one of `readyHolds` (holdRecord) keeps a copy of title `bookId` for its member. */
export function hasCopyKeptFor(readyHolds, bookId) {
  return readyHolds.some((hold) => hold.status === 'ready' && String(hold.bookId) === String(bookId));
}
