import { afterEach, expect, it, vi } from 'vitest';
import * as settings from 'virtual:kawira-build-settings';
import { buildSettings } from '../../build-settings.js';
import { mountWithStores } from '../testing/mountWithStores.js';
import LoginModal from './LoginModal.vue';

// A release build: the service address is a school's server, so no demo credential is compiled in.
vi.mock('virtual:kawira-build-settings', async () =>
  (await import('../../build-settings.js')).buildSettings(
    { KAWIRA_SERVICE_URL: 'https://perpustakaan.example.sch.id/api' },
    () => ({
      KAWIRA_DEMO_SCHOOL_CODE: 'DEMO',
      KAWIRA_DEMO_API_TOKEN: 'kwr_demo',
      KAWIRA_DEMO_LOGIN: 'admin@demo.sch.id',
      KAWIRA_DEMO_PASSWORD: 'KataSandiDemo#1',
    }),
  ),
);

const demoEnv = () => ({ KAWIRA_DEMO_LOGIN: 'admin@demo.sch.id', KAWIRA_DEMO_PASSWORD: 'KataSandiDemo#1' });

let wrapper;
afterEach(() => wrapper?.unmount());

it('a release build carries no demo credential and shows no demo footer', () => {
  expect([settings.demoSchoolCode, settings.demoApiToken, settings.demoLogin, settings.demoPassword]).toEqual([
    '',
    '',
    '',
    '',
  ]);
  ({ wrapper } = mountWithStores(LoginModal));
  expect(wrapper.find('form').exists()).toBe(true);
  expect(wrapper.text()).not.toContain('Akun Demo Cepat:');
  expect(wrapper.text()).not.toContain('Isi Akun Admin Sekolah');
});

it.each([
  ['http://127.0.0.1:8787/api', true],
  ['http://127.4.5.6/api', true],
  ['http://localhost:5173/api', true],
  ['http://[::1]:8787/api', true],
  ['https://perpustakaan.example.sch.id/api', false],
  ['http://192.168.1.10:8787/api', false],
  ['http://127.0.0.1.example.com/api', false],
])('demo credentials for a build against %s: %s', (url, compiledIn) => {
  expect(buildSettings({ KAWIRA_SERVICE_URL: url }, demoEnv).demoLogin !== '').toBe(compiledIn);
});

it('a build without a service address is a release build', () => {
  expect(buildSettings({}, demoEnv).demoPassword).toBe('');
});
