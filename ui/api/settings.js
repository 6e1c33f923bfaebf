// The library's loan and fine rules.
import { apiClient, payloadOf } from './client.js';

const SETTINGS = '/modules/perpustakaan/settings';

/**
 * Reads the rules; resolves to { rules, timeZone }: `rules` the answer's payload (the rules with
 * their `version`) without the fields the service only reports, so a save never sends them
 * back; `timeZone` the school's IANA zone ("Asia/Jakarta"), "" when the answer names none.
 */
export async function readSettings() {
  const payload = payloadOf(await apiClient.get(SETTINGS));
  if (payload === null || typeof payload !== 'object' || Array.isArray(payload))
    return { rules: payload, timeZone: '' };
  const { time_zone: timeZone, ...rules } = payload;
  return { rules, timeZone: typeof timeZone === 'string' ? timeZone : '' };
}

/** Saves the rules (with the `version` they were read at); resolves to the answer's payload. */
export async function saveSettings(body) {
  return payloadOf(await apiClient.put(SETTINGS, body));
}

/** Whether a save was refused because the rules were saved by someone else since they were read. */
export function isStaleRulesRefusal(error) {
  return error?.response?.status === 409;
}
