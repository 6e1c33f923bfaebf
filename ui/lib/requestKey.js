// Keys that make a write safe to send again: the service stores the key with what it wrote and
// answers a repeat with the first result. crypto.randomUUID needs a secure context, which the
// embedded page's origin is not everywhere, so the key is 16 random bytes as hex.

const KEY_BYTES = 16;

/** A fresh request key: 32 lowercase hex characters. */
export function newRequestKey() {
  const bytes = crypto.getRandomValues(new Uint8Array(KEY_BYTES));
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
}
