// The workstation's link to the library service: the school's connection settings, the
// start-up check, the set-up verification and the ping that watches reachability.
import { defineStore } from 'pinia';
import { applyServerUrl, awaitsUnencryptedConsent, currentServiceUrl } from '../api/client.js';
import { pingService, verifySchool } from '../api/session.js';
import { secrets } from '../lib/secrets.js';
import { isUnencryptedRemote } from '../lib/serviceAddress.js';
import { readStored, storageKeys, writeStored } from '../lib/storage.js';

// The ping under way per store, shared by every caller until it ends: pings never overlap, so
// an older one cannot end after a newer one and undo what it found.
const runningPings = new WeakMap();

async function sendPing(device, timeoutMs) {
  const startedAt = performance.now();
  try {
    await pingService({ schoolIdentifier: device.schoolCode, apiToken: device.apiToken, timeoutMs });
  } catch (error) {
    device.isOnline = false;
    throw error;
  }
  device.pingLatency = Math.round(performance.now() - startedAt);
  device.isOnline = true;
}

export const useDeviceStore = defineStore('device', {
  state: () => ({
    isChecking: true,
    isConfigured: false,
    schoolName: readStored(storageKeys.schoolName),
    schoolCode: readStored(storageKeys.schoolCode),
    apiToken: secrets.current(storageKeys.apiToken),
    pingLatency: 0,
    isOnline: true,
    // The base address the client talks to; follows every address applied at set-up.
    serviceUrl: currentServiceUrl(),
  }),

  getters: {
    // Plain HTTP to another computer: the frame says so for as long as that address is used.
    isUnencrypted: (state) => isUnencryptedRemote(state.serviceUrl),
  },

  actions: {
    /** Takes the school's API token as the secret store holds it (read once at start-up). */
    resumeApiToken(apiToken) {
      this.apiToken = apiToken;
    },

    /** Start-up check; resolves true when configured, never rejects. */
    async checkConnection() {
      this.isChecking = true;
      // An unencrypted address no one accepted yet goes back to the set-up, where the question is.
      if (!this.schoolCode || !this.apiToken || awaitsUnencryptedConsent(this.serviceUrl)) {
        this.isConfigured = false;
        this.isChecking = false;
        return false;
      }
      try {
        await this.pingServer();
      } catch (error) {
        console.warn('Initial ping failed:', error);
      }
      this.isConfigured = true;
      this.isChecking = false;
      return true;
    },

    /** Verifies the school with the service; resolves to the verified school's record { schoolId, schoolName }. */
    async verifySchool(schoolIdentifier, apiToken, serviceAddress) {
      if (serviceAddress) {
        applyServerUrl(serviceAddress);
        this.serviceUrl = currentServiceUrl();
      }
      const school = await verifySchool({ schoolIdentifier, apiToken });
      if (school === null) throw new Error('Verifikasi sekolah gagal.');
      if (school.schoolId !== null) writeStored(storageKeys.schoolId, school.schoolId);
      return school;
    },

    /** Keeps the verified settings in the store and in local storage. */
    saveConnection(schoolIdentifier, apiToken, schoolName) {
      this.schoolCode = schoolIdentifier;
      this.apiToken = apiToken;
      this.schoolName = schoolName ?? '';
      writeStored(storageKeys.schoolCode, this.schoolCode);
      secrets.keep(storageKeys.apiToken, this.apiToken);
      writeStored(storageKeys.schoolName, this.schoolName);
      this.isConfigured = true;
    },

    /**
     * Brings the connection set-up back (the sign-in dialog's "Ubah Koneksi"). The stored
     * settings stay until a new school is verified, so the set-up starts with them.
     */
    reopenSetup() {
      this.isConfigured = false;
    },

    /**
     * Pings the service and records the round trip; rejects (after marking offline) on failure.
     * A call while a ping is under way waits for that ping instead of sending another.
     * `timeoutMs` bounds the wait for the answer (the client's own time-out when not given).
     */
    pingServer({ timeoutMs } = {}) {
      if (!this.schoolCode || !this.apiToken) return Promise.resolve();
      if (!runningPings.has(this)) {
        const ping = sendPing(this, timeoutMs).finally(() => runningPings.delete(this));
        runningPings.set(this, ping);
      }
      return runningPings.get(this);
    },
  },
});
