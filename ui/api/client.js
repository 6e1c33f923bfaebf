// The one HTTP client for the library service. Every request of every view goes through
// `apiClient`; answers are read with `payloadOf` / `readPage`, failures turned into text
// with `failureText`.
import axios from 'axios';
import { defaultServiceUrl } from 'virtual:kawira-build-settings';
import { secrets } from '../lib/secrets.js';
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

/** Normalises a typed service address to a base ending in "/api", stores it and applies it. */
export function applyServerUrl(address) {
  const trimmed = address.replace(/\/+$/, '');
  const baseUrl = trimmed.endsWith('/api') ? trimmed : `${trimmed}/api`;
  writeStored(storageKeys.apiUrl, baseUrl);
  apiClient.defaults.baseURL = baseUrl;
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
