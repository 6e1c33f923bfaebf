import { beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { demoLogin, demoPassword } from 'virtual:kawira-build-settings';
import { AudioFeedback } from '../audio/AudioFeedback.js';
import { useAuthStore } from '../stores/auth.js';
import { useDeviceStore } from '../stores/device.js';
import { startServiceDouble } from '../testing/serviceDouble.js';
import { mountWithStores } from '../testing/mountWithStores.js';
import LoginModal from './LoginModal.vue';
import { useScriptedService } from '../testing/scriptedService.js';
import { cleanUpViewsAfterEach } from '../testing/viewCleanup.js';

// A development build: the service address is this computer, so the demo account is compiled in.
vi.mock('virtual:kawira-build-settings', async () =>
  (await import('../../build-settings.js')).buildSettings({ KAWIRA_SERVICE_URL: 'http://127.0.0.1:8787/api' }),
);

let loginAnswer;
let wrapper;

const service = useScriptedService(() =>
  startServiceDouble({ 'POST /api/perpustakaan/desktop/login': () => loginAnswer() }),
);

beforeEach(() => {
  localStorage.setItem('kawira_school_code', 'SMPN3WANGKARA');
  localStorage.setItem('kawira_api_token', 'tok-sekolah');
  loginAnswer = () => ({
    body: { data: { token: 'sesi-1', user: { name: 'Bu Ratna', roles: ['librarian'] }, school: { id: 12 } } },
  });
});
cleanUpViewsAfterEach();

function open() {
  ({ wrapper } = mountWithStores(LoginModal));
  return wrapper;
}

const submitButton = () => wrapper.get('button[type=submit]');
const errorBox = () => wrapper.find('.login-error');

// A sign-in crosses a real socket; wait until the dialog is no longer busy (or gone).
async function untilIdle() {
  await vi.waitFor(() => {
    const login = wrapper.find('input[name=login]');
    if (login.exists() && login.element.disabled) throw new Error('still signing in');
  });
  await flushPromises();
}

async function signInWith(login, password) {
  await wrapper.get('input[name=login]').setValue(login);
  await wrapper.get('input[name=password]').setValue(password);
  await wrapper.get('form').trigger('submit');
  await untilIdle();
}

it('shows the school and the empty form', () => {
  open();
  expect(wrapper.text()).toContain('Masuk Petugas Pustaka');
  expect(wrapper.text()).toContain('Sesi Kerja Operator Desktop');
  expect(wrapper.text()).toContain('SMP NEGERI 3 WANGKARA');
  expect(wrapper.get('input[name=password]').attributes('placeholder')).toBe('••••••••');
  expect(wrapper.get('input[name=login]').element.value).toBe('');
  expect(errorBox().exists()).toBe(false);
});

it('names the verified school', () => {
  localStorage.setItem('kawira_school_name', 'SMA NEGERI 1 CONTOH');
  open();
  expect(wrapper.text()).toContain('SMA NEGERI 1 CONTOH');
});

it('starts with the saved login so only the password is needed', () => {
  localStorage.setItem('kawira_saved_login', 'admin@sekolah.sch.id');
  open();
  expect(wrapper.get('input[name=login]').element.value).toBe('admin@sekolah.sch.id');
});

it.each([
  ['blank login', '   ', 'pw', true],
  ['empty password', 'admin', '', true],
  ['both given', 'admin', 'pw', false],
  ['password of blanks', 'admin', '   ', false],
])('the button with %s is disabled: %s', async (_, login, password, disabled) => {
  open();
  await wrapper.get('input[name=login]').setValue(login);
  await wrapper.get('input[name=password]').setValue(password);
  expect(submitButton().element.disabled).toBe(disabled);
});

it('Enter with a blank login sends nothing', async () => {
  open();
  await signInWith('  ', 'pw');
  expect(service.requests).toHaveLength(0);
});

it('signs in with the trimmed login and the password as typed, then hides', async () => {
  const success = vi.spyOn(AudioFeedback, 'playSuccess');
  open();
  await signInWith('  admin@sekolah.sch.id ', '  rahasia  ');
  expect(service.requests[0].body).toMatchObject({ login: 'admin@sekolah.sch.id', password: '  rahasia  ' });
  expect(localStorage.getItem('kawira_saved_login')).toBe('admin@sekolah.sch.id');
  expect(success).toHaveBeenCalledOnce();
  expect(wrapper.find('form').exists()).toBe(false);
});

it('comes back after a sign-out with the login name kept, the password emptied and focused', async () => {
  open();
  await signInWith('admin', 'pw');
  useAuthStore().logout();
  await flushPromises();
  expect(wrapper.get('input[name=login]').element.value).toBe('admin');
  expect(wrapper.get('input[name=password]').element.value).toBe('');
  expect(document.activeElement).toBe(wrapper.get('input[name=password]').element);
});

describe('failures', () => {
  it.each([
    [
      'the service message',
      () => ({ status: 401, body: { message: 'Email atau kata sandi salah.' } }),
      'Email atau kata sandi salah.',
    ],
    ['the client text', () => ({ status: 500, body: {} }), 'Request failed with status code 500'],
    ['the missing-token text', () => ({ body: { data: { user: {} } } }), 'Gagal mendapatkan token sesi dari server.'],
    [
      'the missing-operator text',
      () => ({ body: { data: { token: 'x' } } }),
      'Data petugas tidak diterima dari server.',
    ],
  ])('shows %s in the error box, keeps the fields and plays the error tone', async (_, answer, text) => {
    loginAnswer = answer;
    const error = vi.spyOn(AudioFeedback, 'playError');
    open();
    await signInWith('admin', 'salah');
    expect(errorBox().text()).toBe(text);
    expect(error).toHaveBeenCalledOnce();
    expect(wrapper.get('input[name=login]').element.value).toBe('admin');
    expect(wrapper.get('input[name=password]').element.value).toBe('salah');
    expect(useAuthStore().isAuthenticated).toBe(false);
    expect(localStorage.getItem('kawira_saved_login')).toBeNull();
  });

  it('the error box goes as soon as the next attempt starts, and fields are disabled while busy', async () => {
    loginAnswer = () => ({ status: 401, body: { message: 'Salah.' } });
    open();
    await signInWith('admin', 'salah');
    expect(errorBox().exists()).toBe(true);

    let release;
    loginAnswer = () => new Promise((resolve) => (release = resolve));
    await wrapper.get('form').trigger('submit');
    await vi.waitFor(() => expect(release).toBeTypeOf('function'));
    expect(errorBox().exists()).toBe(false);
    expect(wrapper.get('input[name=login]').element.disabled).toBe(true);
    expect(submitButton().element.disabled).toBe(true);
    expect(submitButton().find('i').classes()).toContain('fa-spin');
    release({ body: { data: { token: 't', user: { name: 'A' } } } });
    await vi.waitFor(() => expect(useAuthStore().isAuthenticated).toBe(true));
  });
});

it('"Isi Akun Admin Sekolah" fills the demo account and sends nothing', async () => {
  open();
  const demoButton = wrapper.findAll('button[type=button]').at(-1);
  expect(demoButton.text()).toBe('Isi Akun Admin Sekolah');
  await demoButton.trigger('click');
  expect(wrapper.get('input[name=login]').element.value).toBe(demoLogin);
  expect(wrapper.get('input[name=password]').element.value).toBe(demoPassword);
  expect(demoLogin).not.toBe('');
  expect(service.requests).toHaveLength(0);
});

it('renders nothing while an operator is signed in', async () => {
  localStorage.setItem('kawira_auth_token', 'sesi');
  localStorage.setItem('kawira_user', '{"name":"A"}');
  open();
  expect(useDeviceStore().schoolCode).toBe('SMPN3WANGKARA');
  expect(wrapper.find('form').exists()).toBe(false);
});

describe('"Ubah Koneksi"', () => {
  const stored = () =>
    Object.fromEntries(
      Array.from({ length: localStorage.length }, (_, i) => localStorage.key(i)).map((key) => [
        key,
        localStorage.getItem(key),
      ]),
    );

  it('brings the connection set-up back and clears only the stored session', async () => {
    localStorage.setItem('kawira_api_url', `${service.origin}/api`);
    localStorage.setItem('kawira_school_name', 'SMP NEGERI 3 WANGKARA');
    localStorage.setItem('kawira_school_id', '12');
    localStorage.setItem('kawira_saved_login', 'ratna@sekolah.sch.id');
    // A session the dialog cannot use (no operator record) is still cleared.
    localStorage.setItem('kawira_auth_token', 'sesi-lama');
    localStorage.setItem('kawira_school', '{"id":12}');
    open();
    const device = useDeviceStore();
    device.saveConnection('SMPN3WANGKARA', 'tok-sekolah', 'SMP NEGERI 3 WANGKARA');
    const kept = stored();
    delete kept.kawira_auth_token;
    delete kept.kawira_school;
    await wrapper.get('.change-connection').trigger('click');
    expect(wrapper.get('.change-connection').text()).toBe('Ubah Koneksi');
    expect(device.isConfigured).toBe(false);
    expect(stored()).toEqual(kept);
    expect([device.schoolCode, device.apiToken]).toEqual(['SMPN3WANGKARA', 'tok-sekolah']);
    expect(service.requests).toHaveLength(0);
  });
});
