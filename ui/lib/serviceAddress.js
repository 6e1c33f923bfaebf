// The service address as typed at set-up, made whole before it is applied: operators type
// "perpus.sekolah.sch.id" or "localhost:8080" without a scheme, which the client would otherwise
// read as a path under the page's own origin.

const scheme = /^[a-z][a-z\d+.-]*:\/\//i;
// This computer's own addresses speak plain HTTP; a school's service elsewhere is reached by HTTPS.
const loopbackHost = /^(localhost|127(\.\d{1,3}){3}|\[::1\])$/i;

/**
 * Whether `url` is reached over plain HTTP on another computer: what is sent to it (passwords,
 * the school's token, the session token) crosses the network readable by anyone on it.
 */
export function isUnencryptedRemote(url) {
  try {
    const { protocol, hostname } = new URL(url);
    return protocol === 'http:' && !loopbackHost.test(hostname);
  } catch {
    return false;
  }
}

/**
 * `{ address }`: the typed text trimmed, with "https://" (or "http://" for a loopback host) in
 * front when it names no scheme; an empty text stays empty. `{ problem }`: what is missing or
 * wrong, when the text cannot name a service.
 */
export function completeServiceAddress(text) {
  const typed = String(text ?? '').trim();
  if (typed === '') return { address: '' };
  let address = typed;
  if (!scheme.test(typed)) {
    const rest = typed.replace(/^\/\//, '');
    const hostname = rest.split(/[/?#]/)[0].replace(/:\d*$/, '');
    address = `${loopbackHost.test(hostname) ? 'http' : 'https'}://${rest}`;
  }
  const [written] = address.match(scheme);
  if (!['http://', 'https://'].includes(written.toLowerCase())) {
    return { problem: 'Alamat server harus diawali http:// atau https://.' };
  }
  if (/^($|[/?#])/.test(address.slice(written.length))) {
    return { problem: 'Alamat server belum berisi nama host, misalnya perpus.sekolah.sch.id.' };
  }
  try {
    new URL(address);
  } catch {
    return { problem: `Alamat server "${typed}" tidak dapat dibaca. Contoh: https://perpus.sekolah.sch.id/api` };
  }
  return { address };
}
