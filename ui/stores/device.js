// The workstation's link to the library service: the school's connection settings, the
// start-up check, the set-up verification and the ping that watches reachability.
import { defineStore } from 'pinia';
import { applyServerUrl } from '../api/client.js';
import { pingService, verifySchool } from '../api/session.js';
import { readStored, storageKeys, writeStored } from '../lib/storage.js';

export const useDeviceStore = defineStore('device', {
  state: () => ({
    isChecking: true,
    isConfigured: false,
    schoolName: readStored(storageKeys.schoolName),
    schoolCode: readStored(storageKeys.schoolCode),
    apiToken: readStored(storageKeys.apiToken),
    pingLatency: 0,
    isOnline: true,
  }),

  actions: {
    /** Start-up check; resolves true when configured, never rejects. */
    async checkConnection() {
      this.isChecking = true;
      if (!this.schoolCode || !this.apiToken) {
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

    /** Verifies the school with the service; resolves to the answer's school record. */
    async verifySchool(schoolIdentifier, apiToken, serviceAddress) {
      if (serviceAddress) applyServerUrl(serviceAddress);
      const school = await verifySchool({ schoolIdentifier, apiToken });
      if (school === null || typeof school !== 'object') {
        throw new Error('Verifikasi sekolah gagal.');
      }
      if (school.school_id !== undefined && school.school_id !== null) {
        writeStored(storageKeys.schoolId, school.school_id);
      }
      return school;
    },

    /** Keeps the verified settings in the store and in local storage. */
    saveConnection(schoolIdentifier, apiToken, schoolName) {
      this.schoolCode = schoolIdentifier;
      this.apiToken = apiToken;
      this.schoolName = schoolName ?? '';
      writeStored(storageKeys.schoolCode, this.schoolCode);
      writeStored(storageKeys.apiToken, this.apiToken);
      writeStored(storageKeys.schoolName, this.schoolName);
      this.isConfigured = true;
    },

    /** Pings the service and records the round trip; rejects (after marking offline) on failure. */
    async pingServer() {
      if (!this.schoolCode || !this.apiToken) return;
      const startedAt = performance.now();
      try {
        await pingService({ schoolIdentifier: this.schoolCode, apiToken: this.apiToken });
      } catch (error) {
        this.isOnline = false;
        throw error;
      }
      this.pingLatency = Math.round(performance.now() - startedAt);
      this.isOnline = true;
    },
  },
});
