import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { networkInterfaces } from 'node:os';
import {
  acceptUnencryptedAddress,
  apiClient,
  applyServerUrl,
  asksBeforeUnencrypted,
  awaitsUnencryptedConsent,
} from './client.js';
import { createPinia, setActivePinia } from 'pinia';
import { useDeviceStore } from '../stores/device.js';
import { startServiceDouble } from '../testing/serviceDouble.js';

// A release build: the default service is a school's HTTPS server.
vi.mock('virtual:kawira-build-settings', async () =>
  (await import('../../build-settings.js')).buildSettings({ KAWIRA_SERVICE_URL: 'https://perpustakaan.kawira.id/api' }),
);

beforeEach(() => localStorage.clear());

it.each([
  ['HTTPS elsewhere', 'https://perpus.sekolah.sch.id/api', false],
  ['HTTP on another computer', 'http://perpus.sekolah.sch.id/api', true],
  ['HTTP to a network address', 'http://10.1.1.5:8080', true],
  ['HTTP to this computer by name', 'http://localhost:8787/api', false],
  ['HTTP to the IPv4 loopback', 'http://127.0.0.1:8787', false],
  ['HTTP to another IPv4 loopback address', 'http://127.4.5.6/api', false],
  ['HTTP to the IPv6 loopback', 'http://[::1]:8787/api', false],
  ['HTTP to a name that only begins like loopback', 'http://127.0.0.1.nip.io/api', true],
])('%s: warned about is %s', (_, address, asks) => {
  expect(asksBeforeUnencrypted(address)).toBe(asks);
  expect(awaitsUnencryptedConsent(address)).toBe(asks);
});

it('an accepted unencrypted address is used without a new question, whatever its trailing slashes', () => {
  acceptUnencryptedAddress('http://10.1.1.5:8080/');
  expect(awaitsUnencryptedConsent('http://10.1.1.5:8080/api')).toBe(false);
  expect(awaitsUnencryptedConsent('http://10.1.1.6:8080/api')).toBe(true);
  // The set-up still warns at every verification.
  expect(asksBeforeUnencrypted('http://10.1.1.5:8080/api')).toBe(true);
});

const networkAddress = Object.values(networkInterfaces())
  .flat()
  .find((entry) => entry.family === 'IPv4' && !entry.internal)?.address;

// A machine with no network address but its loopback cannot host the double there.
describe.skipIf(!networkAddress)('requests', () => {
  let service;
  beforeAll(async () => {
    service = await startServiceDouble({ 'GET /api/books': () => ({ body: { data: [] } }) }, { host: networkAddress });
  });
  afterAll(() => service.stop());

  it('none leaves for an unencrypted address until it is accepted', async () => {
    applyServerUrl(service.origin);
    await expect(apiClient.get('/books')).rejects.toThrow(
      'Permintaan ditolak: koneksi tanpa enkripsi ke alamat ini belum dikonfirmasi.',
    );
    expect(service.requests).toEqual([]);
    acceptUnencryptedAddress(service.origin);
    await apiClient.get('/books');
    expect(service.requests.map((r) => r.path)).toEqual(['/api/books']);
  });

  it('a start on an unencrypted address no one accepted goes to the set-up without a request', async () => {
    localStorage.setItem('kawira_school_code', 'SMPN3WANGKARA');
    localStorage.setItem('kawira_api_token', 'tok-sekolah');
    applyServerUrl(service.origin);
    service.requests.length = 0;
    setActivePinia(createPinia());
    const device = useDeviceStore();
    expect(await device.checkConnection()).toBe(false);
    expect([device.isConfigured, device.isChecking]).toEqual([false, false]);
    expect(service.requests).toEqual([]);
  });
});
