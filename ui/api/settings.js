// The library's loan and fine rules.
import { apiClient, payloadOf } from './client.js';

const SETTINGS = '/modules/perpustakaan/settings';

/** Reads the rules; resolves to the answer's payload. */
export async function readSettings() {
  return payloadOf(await apiClient.get(SETTINGS));
}

/** Saves the rules; resolves to the answer's payload. */
export async function saveSettings(body) {
  return payloadOf(await apiClient.put(SETTINGS, body));
}
