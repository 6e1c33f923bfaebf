// A write whose answer was lost (a time-out, a dropped connection) may have been written all the
// same. Sent again under the same key, it is answered as a repeat instead of being written twice.
// Any answer from the service settles the key: the next write of the same thing gets a fresh one.
import { newRequestKey } from '../../lib/requestKey.js';

/** Keys by subject (a loan's return, a member's payment of one amount), kept while unanswered. */
export function pendingRequestKeys() {
  const keys = new Map();
  return {
    /** Runs `write(key)` under the subject's key; the key is dropped once the service has answered. */
    async send(subject, write) {
      if (!keys.has(subject)) keys.set(subject, newRequestKey());
      try {
        const result = await write(keys.get(subject));
        keys.delete(subject);
        return result;
      } catch (error) {
        if (error?.response) keys.delete(subject);
        throw error;
      }
    },
  };
}
