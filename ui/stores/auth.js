// The operator signed in at this workstation. The session survives restarts: the token in the
// secret store, the operator's records in local storage; only `logout` ends it.
import { defineStore } from 'pinia';
import { signIn } from '../api/session.js';
import { secrets } from '../lib/secrets.js';
import { readStoredRecord, removeStored, storageKeys, writeStored } from '../lib/storage.js';
import { useDeviceStore } from './device.js';

function isRecord(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// A stored session is only usable whole: a token whose operator record cannot be read
// counts as signed out, and its leftovers are dropped so no request carries that token.
function storedSession() {
  const user = readStoredRecord(storageKeys.user);
  if (!user) {
    for (const key of [storageKeys.user, storageKeys.school]) removeStored(key);
    if (secrets.current(storageKeys.authToken)) secrets.forget(storageKeys.authToken);
    return { token: '', user: null, school: null };
  }
  return {
    token: secrets.current(storageKeys.authToken),
    user,
    school: readStoredRecord(storageKeys.school),
  };
}

export const useAuthStore = defineStore('auth', {
  state: () => storedSession(),

  getters: {
    isAuthenticated: (state) => state.token !== '' && state.user !== null,
    operatorName: (state) => {
      const name = state.user?.name;
      return typeof name === 'string' && name ? name : 'Petugas Pustaka';
    },
    operatorRole: (state) => {
      const roles = state.user?.roles;
      return Array.isArray(roles) && roles.length > 0 ? roles[0] : 'librarian';
    },
    // Only a school administrator may change the library's rules; the service decides, the
    // workstation only shows them read-only to anyone else.
    isSchoolAdmin: (state) => Array.isArray(state.user?.roles) && state.user.roles.includes('admin'),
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

    /** Signs in; resolves to the answer's payload, rejects with the failure. */
    async login(loginName, password) {
      const device = useDeviceStore();
      const payload = await signIn({
        schoolIdentifier: device.schoolCode,
        apiToken: device.apiToken,
        login: loginName.trim(),
        password,
      });
      if (!isRecord(payload) || typeof payload.token !== 'string' || !payload.token) {
        throw new Error('Gagal mendapatkan token sesi dari server.');
      }
      if (!isRecord(payload.user)) {
        throw new Error('Data petugas tidak diterima dari server.');
      }
      const school = isRecord(payload.school) ? payload.school : null;
      this.token = payload.token;
      this.user = payload.user;
      this.school = school;
      secrets.keep(storageKeys.authToken, payload.token);
      writeStored(storageKeys.user, JSON.stringify(payload.user));
      writeStored(storageKeys.school, JSON.stringify(school));
      writeStored(storageKeys.schoolId, school?.id ?? '');
      return payload;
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
