import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createPinia, setActivePinia } from 'pinia';
import { applyServerUrl, currentServiceUrl } from '../api/client.js';
import { startServiceDouble } from '../testing/serviceDouble.js';
import { useDeviceStore } from './device.js';
import { useScriptedService } from '../testing/scriptedService.js';

let verifyAnswer;

const service = useScriptedService(() =>
  startServiceDouble({
    'POST /api/perpustakaan/desktop/verify-school': () => verifyAnswer,
    'POST /api/perpustakaan/desktop/ping': () => ({ body: { data: { status: 'ok' } } }),
  }),
);

beforeEach(() => {
  verifyAnswer = { body: { data: { school_id: 12, school_name: 'SMP NEGERI 3 WANGKARA' } } };
  setActivePinia(createPinia());
});

function storeConnection() {
  localStorage.setItem('kawira_school_code', 'SMPN3WANGKARA');
  localStorage.setItem('kawira_api_token', 'tok-sekolah');
  localStorage.setItem('kawira_school_name', 'SMP NEGERI 3 WANGKARA');
}

describe('initial state', () => {
  it('reads the stored connection', () => {
    storeConnection();
    const device = useDeviceStore();
    expect(device.$state).toEqual({
      isChecking: true,
      isConfigured: false,
      schoolName: 'SMP NEGERI 3 WANGKARA',
      schoolCode: 'SMPN3WANGKARA',
      apiToken: 'tok-sekolah',
      pingLatency: 0,
      isOnline: true,
      serviceUrl: `${service.origin}/api`,
    });
  });

  it('starts empty when nothing is stored', () => {
    const device = useDeviceStore();
    expect([device.schoolName, device.schoolCode, device.apiToken]).toEqual(['', '', '']);
  });
});

describe('checkConnection', () => {
  it.each([
    ['no school code', { kawira_api_token: 'tok' }],
    ['no API token', { kawira_school_code: 'SMPN3WANGKARA' }],
  ])('with %s resolves false without any request', async (_, stored) => {
    for (const [key, value] of Object.entries(stored)) localStorage.setItem(key, value);
    const device = useDeviceStore();
    await expect(device.checkConnection()).resolves.toBe(false);
    expect(device.isConfigured).toBe(false);
    expect(device.isChecking).toBe(false);
    expect(service.requests).toHaveLength(0);
  });

  it('pings once with the stored settings and marks the workstation configured', async () => {
    storeConnection();
    const device = useDeviceStore();
    await expect(device.checkConnection()).resolves.toBe(true);
    expect(device.isConfigured).toBe(true);
    expect(device.isChecking).toBe(false);
    expect(device.isOnline).toBe(true);
    expect(service.requests).toMatchObject([
      {
        path: '/api/perpustakaan/desktop/ping',
        body: { school_identifier: 'SMPN3WANGKARA', api_token: 'tok-sekolah' },
      },
    ]);
  });

  it('still resolves true when the service cannot be reached, with the connection lost', async () => {
    storeConnection();
    applyServerUrl('http://127.0.0.1:9');
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const device = useDeviceStore();
    await expect(device.checkConnection()).resolves.toBe(true);
    expect(device.isConfigured).toBe(true);
    expect(device.isOnline).toBe(false);
    expect(warn).toHaveBeenCalled();
    warn.mockRestore();
  });
});

describe('pingServer', () => {
  it('rounds the measured round trip to whole milliseconds', async () => {
    storeConnection();
    const device = useDeviceStore();
    // The store reads the clock first, synchronously; every later reading is the end time.
    let readings = 0;
    const now = vi.spyOn(performance, 'now').mockImplementation(() => (readings++ === 0 ? 100 : 112.5));
    await device.pingServer();
    now.mockRestore();
    expect(device.pingLatency).toBe(13);
    expect(device.isOnline).toBe(true);
  });

  it('marks the connection lost, keeps the last latency and passes the failure on', async () => {
    storeConnection();
    const device = useDeviceStore();
    device.pingLatency = 41;
    applyServerUrl('http://127.0.0.1:9');
    await expect(device.pingServer()).rejects.toBeTruthy();
    expect(device.isOnline).toBe(false);
    expect(device.pingLatency).toBe(41);
  });

  it('does nothing without settings', async () => {
    const device = useDeviceStore();
    device.isOnline = false;
    device.pingLatency = 7;
    await expect(device.pingServer()).resolves.toBeUndefined();
    expect([device.isOnline, device.pingLatency]).toEqual([false, 7]);
    expect(service.requests).toHaveLength(0);
  });
});

describe('verifySchool', () => {
  it('applies the address first, sends the credentials and stores the school id', async () => {
    const device = useDeviceStore();
    const school = await device.verifySchool('SMPN3WANGKARA', 'tok-sekolah', `${service.origin}/`);
    expect(localStorage.getItem('kawira_api_url')).toBe(`${service.origin}/api`);
    expect(school).toEqual({ schoolId: 12, schoolName: 'SMP NEGERI 3 WANGKARA' });
    expect(localStorage.getItem('kawira_school_id')).toBe('12');
    expect(service.requests[0].body).toEqual({ school_identifier: 'SMPN3WANGKARA', api_token: 'tok-sekolah' });
    expect(device.isConfigured).toBe(false);
  });

  it('keeps the current address when none is given', async () => {
    const device = useDeviceStore();
    await device.verifySchool('A', 'B', '');
    expect(currentServiceUrl()).toBe(`${service.origin}/api`);
  });

  it('passes a refusal on unchanged', async () => {
    verifyAnswer = { status: 401, body: { message: 'Token API sekolah tidak valid.' } };
    const device = useDeviceStore();
    const error = await device.verifySchool('A', 'salah', '').catch((e) => e);
    expect(error.response.data.message).toBe('Token API sekolah tidak valid.');
    expect(localStorage.getItem('kawira_school_id')).toBeNull();
  });

  it('counts an answer without a payload as a failed verification', async () => {
    verifyAnswer = { body: { message: 'ok' } };
    const device = useDeviceStore();
    await expect(device.verifySchool('A', 'B', '')).rejects.toThrow('Verifikasi sekolah gagal.');
  });

  it('keeps an address that was applied even when the verification fails', async () => {
    const device = useDeviceStore();
    await expect(device.verifySchool('A', 'B', 'http://127.0.0.1:9')).rejects.toBeTruthy();
    expect(localStorage.getItem('kawira_api_url')).toBe('http://127.0.0.1:9/api');
  });
});

describe('saveConnection', () => {
  it('keeps and persists the settings and marks the workstation configured', () => {
    const device = useDeviceStore();
    device.saveConnection('SMPN1', 'tok', undefined);
    expect([device.schoolCode, device.apiToken, device.schoolName, device.isConfigured]).toEqual([
      'SMPN1',
      'tok',
      '',
      true,
    ]);
    expect(
      ['kawira_school_code', 'kawira_api_token', 'kawira_school_name'].map((k) => localStorage.getItem(k)),
    ).toEqual(['SMPN1', 'tok', '']);
  });
});

describe('pings do not overlap', () => {
  let answer;
  const hanging = useScriptedService(() =>
    startServiceDouble({
      'POST /api/perpustakaan/desktop/ping': () => new Promise((resolve) => (answer = resolve)),
    }),
  );

  it('a ping asked for while one is under way waits for that one instead of sending another', async () => {
    storeConnection();
    const device = useDeviceStore();
    const first = device.pingServer();
    const second = device.pingServer();
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    expect(hanging.requests).toHaveLength(1);
    answer({ body: { data: {} } });
    await Promise.all([first, second]);
    expect(device.isOnline).toBe(true);
    answer = null;
    const third = device.pingServer();
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    answer({ body: { data: {} } });
    await third;
    expect(hanging.requests).toHaveLength(2);
  });

  it('a ping with a time-out gives up when no answer comes in time, and the connection is lost', async () => {
    storeConnection();
    const device = useDeviceStore();
    await expect(device.pingServer({ timeoutMs: 50 })).rejects.toBeTruthy();
    expect(device.isOnline).toBe(false);
    answer({ body: { data: {} } });
  });
});
