import { afterAll, afterEach, beforeAll, beforeEach, expect, it, vi } from 'vitest';
import Swal from 'sweetalert2';
import { defaultServiceUrl, demoApiToken, serviceDomain } from 'virtual:kawira-build-settings';
import { currentServiceUrl } from '../api/client.js';
import { AudioFeedback } from '../audio/AudioFeedback.js';
import { useDeviceStore } from '../stores/device.js';
import { startServiceDouble } from '../testing/serviceDouble.js';
import { mountWithStores } from '../testing/mountWithStores.js';
import ConnectionSetupView from './ConnectionSetupView.vue';

// A development build (service on this computer): the demo school's values are compiled in.
vi.mock('virtual:kawira-build-settings', async () =>
  (await import('../../build-settings.js')).buildSettings({ KAWIRA_SERVICE_URL: 'http://127.0.0.1:8787/api' }),
);

let service;
let verifyAnswer;
let wrapper;

beforeAll(async () => {
  service = await startServiceDouble({ 'POST /api/perpustakaan/desktop/verify-school': () => verifyAnswer });
});
afterAll(() => service.stop());

beforeEach(() => {
  localStorage.clear();
  service.requests.length = 0;
  verifyAnswer = { body: { data: { school_id: 12, school_name: 'SMP NEGERI 3 WANGKARA' } } };
});
afterEach(() => {
  wrapper?.unmount();
  Swal.close();
  vi.restoreAllMocks();
});

function open() {
  ({ wrapper } = mountWithStores(ConnectionSetupView));
}

const field = (name) => wrapper.get(`input[name=${name}]`);
const verifyButton = () => wrapper.get('button[type=submit]');

async function verifyAt(address) {
  await wrapper.get('button[type=button]').trigger('click');
  await field('service-address').setValue(address);
  await wrapper.get('form').trigger('submit');
  await vi.waitFor(() => expect(field('school-code').element.disabled).toBe(false));
}

it('starts with the demo values and the default address folded away', async () => {
  open();
  expect(wrapper.text()).toContain('Identitas Sekolah & Kredensial API');
  expect(field('school-code').element.value).toBe('SMPN3WANGKARA');
  expect(field('api-token').element.value).toBe(demoApiToken);
  expect(field('api-token').attributes('type')).toBe('password');
  expect(wrapper.find('input[name=service-address]').exists()).toBe(false);
  const toggle = wrapper.get('button[type=button]');
  expect(toggle.text()).toBe(`Pengaturan Alamat Server API (Default: ${serviceDomain})`);
  expect(toggle.find('i').classes()).toContain('fa-chevron-down');
  await toggle.trigger('click');
  expect(field('service-address').element.value).toBe(defaultServiceUrl);
  expect(field('service-address').attributes('placeholder')).toBe(defaultServiceUrl);
  expect(toggle.find('i').classes()).toContain('fa-chevron-up');
  expect(wrapper.text()).toContain('Versi 1.1.0 (Desktop Native)');
});

it('starts with the stored settings, but always with the default address', async () => {
  localStorage.setItem('kawira_school_code', 'SMAN1');
  localStorage.setItem('kawira_api_token', 'tok-lama');
  localStorage.setItem('kawira_api_url', 'http://10.1.1.1/api');
  open();
  expect(field('school-code').element.value).toBe('SMAN1');
  expect(field('api-token').element.value).toBe('tok-lama');
  await wrapper.get('button[type=button]').trigger('click');
  expect(field('service-address').element.value).toBe(defaultServiceUrl);
});

it.each([
  ['school-code', '   '],
  ['api-token', ''],
])('the button is disabled while %s is blank', async (name, value) => {
  open();
  await field(name).setValue(value);
  expect(verifyButton().element.disabled).toBe(true);
});

it('verifies, saves the settings and announces the school', async () => {
  const success = vi.spyOn(AudioFeedback, 'playSuccess');
  open();
  await field('school-code').setValue('  smpn3wangkara ');
  await field('api-token').setValue(' tok-sekolah ');
  await verifyAt(` ${service.origin}/ `);
  expect(currentServiceUrl()).toBe(`${service.origin}/api`);
  expect(service.requests[0].body).toEqual({ school_identifier: 'SMPN3WANGKARA', api_token: 'tok-sekolah' });
  const device = useDeviceStore();
  expect([device.schoolCode, device.apiToken, device.schoolName, device.isConfigured]).toEqual([
    'SMPN3WANGKARA',
    'tok-sekolah',
    'SMP NEGERI 3 WANGKARA',
    true,
  ]);
  expect(localStorage.getItem('kawira_school_code')).toBe('SMPN3WANGKARA');
  expect(success).toHaveBeenCalledOnce();
  expect(document.querySelector('.swal2-title').textContent).toBe('Sekolah Terverifikasi!');
  expect(document.querySelector('.swal2-html-container').textContent).toBe(
    'Berhasil terhubung ke SMP NEGERI 3 WANGKARA.',
  );
  expect(document.querySelector('.swal2-icon.swal2-success')).not.toBeNull();
});

it.each([
  [
    'the service message',
    { status: 401, body: { message: 'Token API sekolah tidak valid.' } },
    'Token API sekolah tidak valid.',
  ],
  ['the fallback for an empty answer', { body: {} }, 'Verifikasi sekolah gagal.'],
])('a failed verification shows %s and keeps the input', async (_, answer, text) => {
  verifyAnswer = answer;
  const error = vi.spyOn(AudioFeedback, 'playError');
  open();
  await field('api-token').setValue('salah');
  await verifyAt(service.origin);
  expect(document.querySelector('.swal2-title').textContent).toBe('Verifikasi Gagal');
  expect(document.querySelector('.swal2-html-container').textContent).toBe(text);
  expect(error).toHaveBeenCalledOnce();
  expect(field('api-token').element.value).toBe('salah');
  expect(useDeviceStore().isConfigured).toBe(false);
  expect(localStorage.getItem('kawira_api_token')).toBeNull();
});

it.each([
  ['a loopback address without a scheme gets http://', (origin) => origin.replace('http://', ''), (origin) => origin],
  [
    'a loopback address with its path and no scheme gets http://',
    (origin) => `${origin.replace('http://', '')}/api/`,
    (origin) => origin,
  ],
])('%s', async (_, typed, reached) => {
  open();
  await verifyAt(typed(service.origin));
  expect(currentServiceUrl()).toBe(`${reached(service.origin)}/api`);
  expect(service.requests).toHaveLength(1);
  expect(useDeviceStore().isConfigured).toBe(true);
});

it.each([
  ['https://', 'belum berisi nama host'],
  ['ftp://perpus.sekolah.sch.id', 'harus diawali http:// atau https://'],
])('an address %j is refused before any request, saying what is missing', async (typed, problem) => {
  const warning = vi.spyOn(AudioFeedback, 'playWarning');
  const before = currentServiceUrl();
  open();
  await verifyAt(typed);
  expect(document.querySelector('.swal2-title').textContent).toBe('Alamat Server Belum Lengkap');
  expect(document.querySelector('.swal2-html-container').textContent).toContain(problem);
  expect(warning).toHaveBeenCalledOnce();
  expect(service.requests).toHaveLength(0);
  expect(currentServiceUrl()).toBe(before);
  expect(field('service-address').element.value).toBe(typed);
});
