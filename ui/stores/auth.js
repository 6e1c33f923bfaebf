// The operator signed in at this workstation. The session survives restarts: the token in the
// secret store, the operator's records in local storage; only `logout` ends it.
import { defineStore } from 'pinia';
import { operatorRecord, schoolRecord } from '../api/records.js';
import { signIn } from '../api/session.js';
import { secrets } from '../lib/secrets.js';
import { readStoredRecord, removeStored, storageKeys, writeStored } from '../lib/storage.js';
import { useDeviceStore } from './device.js';

// The operator and school are kept as the service sent them and read again like an answer. A
// stored session is only usable whole: a token whose operator record cannot be read counts as
// signed out, and its leftovers are dropped so no request carries that token.
function storedSession() {
  const user = operatorRecord(readStoredRecord(storageKeys.user));
  if (!user) {
    for (const key of [storageKeys.user, storageKeys.school]) removeStored(key);
    if (secrets.current(storageKeys.authToken)) secrets.forget(storageKeys.authToken);
    return { token: '', user: null, school: null };
  }
  return {
    token: secrets.current(storageKeys.authToken),
    user,
    school: schoolRecord(readStoredRecord(storageKeys.school)),
  };
}

export const useAuthStore = defineStore('auth', {
  state: () => storedSession(),

  getters: {
    isAuthenticated: (state) => state.token !== '' && state.user !== null,
    operatorName: (state) => state.user?.name || 'Petugas Pustaka',
    operatorRole: (state) => (state.user?.roles.length > 0 ? state.user.roles[0] : 'librarian'),
    // Only a school administrator may change the library's rules; the service decides, the
    // workstation only shows them read-only to anyone else.
    isSchoolAdmin: (state) => state.user?.roles.includes('admin') ?? false,
  },

  actions: {
    /**
     * Takes the session token as the secret store holds it (read once at start-up). A token
     * without a readable operator record is forgotten, so no request carries it.
     */
    resumeSession(token) {
      if (token && this.user === null) {
        secrets.forget(storageKeys.authToken);
        return;
      }
      this.token = token;
    },

    /** Signs in; resolves to the answer's sign-in record, rejects with the failure. */
    async login(loginName, password) {
      const device = useDeviceStore();
      const answer = await signIn({
        schoolIdentifier: device.schoolCode,
        apiToken: device.apiToken,
        login: loginName.trim(),
        password,
      });
      if (!answer.token) throw new Error('Gagal mendapatkan token sesi dari server.');
      if (answer.user === null) throw new Error('Data petugas tidak diterima dari server.');
      this.token = answer.token;
      this.user = answer.user;
      this.school = answer.school;
      secrets.keep(storageKeys.authToken, answer.token);
      writeStored(storageKeys.user, JSON.stringify(answer.sent.user));
      writeStored(storageKeys.school, JSON.stringify(answer.sent.school));
      writeStored(storageKeys.schoolId, answer.school?.id ?? '');
      return answer;
    },

    /** Signs out on this workstation only; the connection settings stay. */
    logout() {
      this.token = '';
      this.user = null;
      this.school = null;
      secrets.forget(storageKeys.authToken);
      removeStored(storageKeys.user);
      removeStored(storageKeys.school);
    },
  },
});
