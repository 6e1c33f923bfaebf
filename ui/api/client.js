// The one HTTP client for the library service. Every request of every view goes through
// `apiClient`; answers are read with `payloadOf` / `readPage`, failures turned into text
// with `failureText`.
import axios from 'axios';
import { defaultServiceUrl, releaseBuild } from 'virtual:kawira-build-settings';
import { secrets } from '../lib/secrets.js';
import { isUnencryptedRemote } from '../lib/serviceAddress.js';
import { readStored, storageKeys, writeStored } from '../lib/storage.js';

const REQUEST_TIMEOUT_MS = 15000;

export const apiClient = axios.create({
  baseURL: readStored(storageKeys.apiUrl) || defaultServiceUrl,
  headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
  timeout: REQUEST_TIMEOUT_MS,
  // Paths are always joined to the base address, so the operator's token can only go there.
  allowAbsoluteUrls: false,
});

const absoluteAddress = /^([a-z][a-z\d+\-.]*:|\/\/)/i;

// Synchronous, so the request leaves within the caller's own task, before the view re-renders for it.
apiClient.interceptors.request.use(
  (config) => {
    if (absoluteAddress.test(config.url ?? '')) {
      throw new Error('Permintaan ditolak: alamat harus relatif terhadap alamat layanan.');
    }
    // Nothing leaves for an unencrypted address the operator has not accepted, whatever asks.
    if (awaitsUnencryptedConsent(config.baseURL)) {
      throw new Error('Permintaan ditolak: koneksi tanpa enkripsi ke alamat ini belum dikonfirmasi.');
    }
    // Read afresh for every request, so a sign-in, sign-out or school change applies at once.
    const authToken = secrets.current(storageKeys.authToken);
    if (authToken) config.headers.set('Authorization', `Bearer ${authToken}`);
    const schoolId = readStored(storageKeys.schoolId);
    if (schoolId) config.headers.set('X-School-Id', schoolId);
    return config;
  },
  null,
  { synchronous: true },
);

/** A typed service address as a base address ending in "/api". */
export function baseUrlOf(address) {
  const trimmed = address.replace(/\/+$/, '');
  return trimmed.endsWith('/api') ? trimmed : `${trimmed}/api`;
}

/** Normalises a typed service address to a base ending in "/api", stores it and applies it. */
export function applyServerUrl(address) {
  const baseUrl = baseUrlOf(address);
  writeStored(storageKeys.apiUrl, baseUrl);
  apiClient.defaults.baseURL = baseUrl;
}

/** The base address requests go to now. */
export function currentServiceUrl() {
  return apiClient.defaults.baseURL;
}

/**
 * Whether a release build must not talk to `address` yet: plain HTTP to another computer that
 * the operator has not accepted at set-up. This computer's own service and any HTTPS
 * address need no question; the dev and test builds ask none.
 */
export function awaitsUnencryptedConsent(address) {
  return asksBeforeUnencrypted(address) && readStored(storageKeys.unencryptedApiUrl) !== baseUrlOf(address);
}

/** Whether the set-up must warn before verifying with `address` (asked at every verification). */
export function asksBeforeUnencrypted(address) {
  return releaseBuild && isUnencryptedRemote(address);
}

/** Records that the operator accepted the unencrypted `address` after the warning. */
export function acceptUnencryptedAddress(address) {
  writeStored(storageKeys.unencryptedApiUrl, baseUrlOf(address));
}

/** The payload of an answer: the `data` member of its JSON body (undefined when missing). */
export function payloadOf(response) {
  return response?.data?.data;
}

/**
 * Reads a paged list in either shape the service sends: payload array with `meta` beside it,
 * or payload object holding `data`, `total` and `last_page`. Returns { rows, total, lastPage }.
 */
export function readPage(response) {
  const body = response?.data ?? {};
  const payload = body.data;
  const nested = payload !== null && typeof payload === 'object' && !Array.isArray(payload);
  const rows = Array.isArray(payload) ? payload : nested && Array.isArray(payload.data) ? payload.data : [];
  const totals = nested ? payload : (body.meta ?? {});
  return {
    rows,
    total: Number.isFinite(totals.total) ? totals.total : rows.length,
    lastPage: Number.isFinite(totals.last_page) ? totals.last_page : 1,
  };
}

/** Whether an answer carries a paged list in either of the shapes `readPage` reads. */
function hasPageShape(response) {
  const payload = response?.data?.data;
  return Array.isArray(payload) || (payload !== null && typeof payload === 'object' && Array.isArray(payload.data));
}

/** As readPage, but null when the answer has neither list shape (a caller then keeps its rows). */
export function readShapedPage(response) {
  return hasPageShape(response) ? readPage(response) : null;
}

/** The host name of the service the client talks to now. */
export function serviceHostname() {
  try {
    return new URL(apiClient.defaults.baseURL).hostname;
  } catch {
    return '';
  }
}

/** The text to show for a failed request: service `message`, else the error's own, else `fallback`. */
export function failureText(error, fallback) {
  const serviceMessage = error?.response?.data?.message;
  if (typeof serviceMessage === 'string' && serviceMessage) return serviceMessage;
  if (typeof error?.message === 'string' && error.message) return error.message;
  return fallback;
}
