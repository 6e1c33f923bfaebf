// The library's loan and fine rules.
import { apiClient, payloadOf } from './client.js';

const SETTINGS = '/modules/perpustakaan/settings';

/** Reads the rules; resolves to the answer's payload (the rules with their `version`). */
export async function readSettings() {
  return payloadOf(await apiClient.get(SETTINGS));
}

/** Saves the rules (with the `version` they were read at); resolves to the answer's payload. */
export async function saveSettings(body) {
  return payloadOf(await apiClient.put(SETTINGS, body));
}

/** Whether a save was refused because the rules were saved by someone else since they were read. */
export function isStaleRulesRefusal(error) {
  return error?.response?.status === 409;
}
