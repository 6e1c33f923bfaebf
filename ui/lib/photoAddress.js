// A member's photo address comes from the service's records; only addresses that load an
// image (web addresses and inline images) go into an <img>. Anything else, such as a
// javascript: or file: address, shows the member's initial instead.

/** Whether `address` is an http:, https: or data:image/ address. */
export function isShowablePhoto(address) {
  if (typeof address !== 'string' || address.trim() === '') return false;
  const text = address.trim();
  if (/^data:image\//i.test(text)) return true;
  try {
    const { protocol } = new URL(text);
    return protocol === 'http:' || protocol === 'https:';
  } catch {
    return false;
  }
}
