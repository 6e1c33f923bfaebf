// Every key the workstation keeps in the web view's local storage.
export const storageKeys = Object.freeze({
  apiUrl: 'kawira_api_url',
  // The unencrypted base address the operator accepted at set-up, in a release build.
  unencryptedApiUrl: 'kawira_unencrypted_api_url',
  schoolCode: 'kawira_school_code',
  apiToken: 'kawira_api_token',
  schoolName: 'kawira_school_name',
  schoolId: 'kawira_school_id',
  authToken: 'kawira_auth_token',
  user: 'kawira_user',
  school: 'kawira_school',
  savedLogin: 'kawira_saved_login',
});

/** The stored text under `key`, or "" when nothing (or an unreadable storage) is there. */
export function readStored(key) {
  try {
    return globalThis.localStorage?.getItem(key) ?? '';
  } catch {
    return '';
  }
}

/** Stores `value` as text under `key`. */
export function writeStored(key, value) {
  globalThis.localStorage.setItem(key, String(value));
}

/** Removes `key`. */
export function removeStored(key) {
  globalThis.localStorage.removeItem(key);
}

/** The record stored as JSON under `key`; null when absent or not a JSON object. */
export function readStoredRecord(key) {
  const text = readStored(key);
  if (!text) return null;
  try {
    const value = JSON.parse(text);
    return value !== null && typeof value === 'object' && !Array.isArray(value) ? value : null;
  } catch {
    return null;
  }
}
