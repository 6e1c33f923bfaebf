// The page as it runs in the desktop window: the host's bridge is there before the page's own
// scripts, so the tokens live in the host's secret store and never in local storage.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { hostSecretsDouble } from './testing/hostSecretsDouble.js';

const store = vi.hoisted(() => ({ double: null }));
vi.hoisted(() => {
  // The bridge is defined before any module of the page is evaluated, as the host injects it.
  globalThis.kawiraHost = {
    windowLabel: 'main',
    invoke: (operation, args) => store.double.host.invoke(operation, args),
  };
});

const { flushPromises } = await import('@vue/test-utils');
const { mountWithStores } = await import('./testing/mountWithStores.js');
const { startServiceDouble } = await import('./testing/serviceDouble.js');
const { useScriptedService } = await import('./testing/scriptedService.js');
const { useAuthStore } = await import('./stores/auth.js');
const { default: App } = await import('./App.vue');

const operator = { id: 1, name: 'Bu Ratna', roles: ['librarian'] };
const service = useScriptedService(() =>
  startServiceDouble({
    'POST /api/perpustakaan/desktop/ping': () => ({ body: { data: {} } }),
    'POST /api/perpustakaan/desktop/login': () => ({
      body: { data: { token: 'sesi-baru', user: operator, school: { id: 12 } } },
    }),
    'GET /api/modules/perpustakaan/dashboard': () => ({ body: { data: { overdue_loans: 0 } } }),
  }),
);

let wrapper;
afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
});

function start(held) {
  store.double = hostSecretsDouble(held);
  localStorage.setItem('kawira_school_code', 'SMPN3WANGKARA');
  ({ wrapper } = mountWithStores(App));
  return store.double;
}

const lastRequest = (path) => service.requests.filter((r) => r.path === path).at(-1);

describe('tokens in the host store', () => {
  it('the start-up screen stays, with nothing sent, until the store has answered', async () => {
    localStorage.setItem('kawira_user', JSON.stringify(operator));
    store.double = hostSecretsDouble({ kawira_api_token: 'tok-sekolah', kawira_auth_token: 'sesi' });
    const release = store.double.hold();
    localStorage.setItem('kawira_school_code', 'SMPN3WANGKARA');
    ({ wrapper } = mountWithStores(App));
    await flushPromises();
    expect(wrapper.text()).toContain('Kawira Arsana Desktop');
    expect(wrapper.text()).not.toContain('Identitas Sekolah & Kredensial API');
    expect(service.requests).toHaveLength(0);
    release();
    await vi.waitFor(() => expect(wrapper.find('header').exists()).toBe(true));
    expect(wrapper.text()).toContain('Bu Ratna');
    expect(wrapper.text()).not.toContain('Masuk Petugas Pustaka');
    expect(lastRequest('/api/perpustakaan/desktop/ping').body.api_token).toBe('tok-sekolah');
    await vi.waitFor(() => expect(lastRequest('/api/modules/perpustakaan/dashboard')).toBeDefined());
    expect(lastRequest('/api/modules/perpustakaan/dashboard').headers.authorization).toBe('Bearer sesi');
  });

  it('without a stored API token the set-up screen follows the start-up screen', async () => {
    start({});
    await vi.waitFor(() => expect(wrapper.text()).toContain('Identitas Sekolah & Kredensial API'));
    expect(service.requests).toHaveLength(0);
  });

  it('a stored token whose operator record is gone is forgotten, and the sign-in dialog shows', async () => {
    const double = start({ kawira_api_token: 'tok-sekolah', kawira_auth_token: 'sesi-yatim' });
    await vi.waitFor(() => expect(wrapper.text()).toContain('Masuk Petugas Pustaka'));
    expect(double.kept.has('kawira_auth_token')).toBe(false);
  });

  it('a sign-in keeps the session token in the host store only; a sign-out forgets it', async () => {
    const double = start({ kawira_api_token: 'tok-sekolah' });
    await vi.waitFor(() => expect(wrapper.text()).toContain('Masuk Petugas Pustaka'));
    await useAuthStore().login('admin@sekolah.sch.id', 'rahasia');
    await vi.waitFor(() => expect(wrapper.text()).not.toContain('Masuk Petugas Pustaka'));
    expect(double.kept.get('kawira_auth_token')).toBe('sesi-baru');
    expect(Object.keys(localStorage)).not.toContain('kawira_auth_token');
    expect(Object.keys(localStorage)).not.toContain('kawira_api_token');
    await vi.waitFor(() => expect(lastRequest('/api/modules/perpustakaan/dashboard')).toBeDefined());
    expect(lastRequest('/api/modules/perpustakaan/dashboard').headers.authorization).toBe('Bearer sesi-baru');

    useAuthStore().logout();
    await vi.waitFor(() => expect(wrapper.text()).toContain('Masuk Petugas Pustaka'));
    await vi.waitFor(() => expect(double.kept.has('kawira_auth_token')).toBe(false));
    expect(double.requests.at(-1)).toEqual({ operation: 'secret_forget', name: 'kawira_auth_token', label: 'main' });
  });
});
