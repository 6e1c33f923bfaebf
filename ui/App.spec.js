import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { applyServerUrl } from './api/client.js';
import { useAuthStore } from './stores/auth.js';
import { useDeviceStore } from './stores/device.js';
import { useWorkspaceStore } from './stores/workspace.js';
import { startServiceDouble } from './testing/serviceDouble.js';
import { mountWithStores } from './testing/mountWithStores.js';
import App from './App.vue';
import { useScriptedService } from './testing/scriptedService.js';

let pingAnswer;
let wrapper;

const service = useScriptedService(() =>
  startServiceDouble({
    'POST /api/perpustakaan/desktop/ping': () => pingAnswer(),
    'GET /api/modules/perpustakaan/dashboard': () => ({
      body: { data: { overdue_loans: 6, unpaid_fines_total: 17500, total_fines_collected: 90000 } },
    }),
  }),
);

beforeEach(() => {
  pingAnswer = () => ({ body: { data: {} } });
});
afterEach(() => {
  wrapper?.unmount();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function storeConnection() {
  localStorage.setItem('kawira_school_code', 'SMPN3WANGKARA');
  localStorage.setItem('kawira_api_token', 'tok-sekolah');
}

function start() {
  ({ wrapper } = mountWithStores(App));
}

const pings = () => service.requests.filter((r) => r.path === '/api/perpustakaan/desktop/ping').length;

describe('screen choice', () => {
  it('without stored settings goes to the set-up screen without any request', async () => {
    localStorage.setItem('kawira_school_code', 'SMPN3WANGKARA');
    start();
    await vi.waitFor(() => expect(wrapper.text()).toContain('Identitas Sekolah & Kredensial API'));
    expect(service.requests).toHaveLength(0);
  });

  it('shows the start-up screen while the first ping runs, then the workspace under the sign-in dialog', async () => {
    storeConnection();
    let answer;
    pingAnswer = () => new Promise((resolve) => (answer = resolve));
    start();
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    expect(wrapper.text()).toContain('Kawira Arsana Desktop');
    expect(wrapper.text()).toContain('Menghubungkan ke API Cloud');
    answer({ body: { data: {} } });
    await vi.waitFor(() => expect(wrapper.text()).toContain('Masuk Petugas Pustaka'));
    expect(wrapper.find('header').exists()).toBe(true);
  });

  it('an unreachable service still opens the workspace, with the connection lost', async () => {
    storeConnection();
    applyServerUrl('http://127.0.0.1:9');
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    start();
    await vi.waitFor(() => expect(wrapper.find('header').exists()).toBe(true));
    expect(wrapper.get('.connection-pill').text()).toBe('Offline');
  });

  it('"Ubah Koneksi" in the sign-in dialog brings the set-up screen back with the stored school', async () => {
    storeConnection();
    start();
    await vi.waitFor(() => expect(wrapper.text()).toContain('Masuk Petugas Pustaka'));
    await wrapper.get('.change-connection').trigger('click');
    await vi.waitFor(() => expect(wrapper.text()).toContain('Identitas Sekolah & Kredensial API'));
    expect(wrapper.get('input[name=school-code]').element.value).toBe('SMPN3WANGKARA');
    expect(localStorage.getItem('kawira_api_token')).toBe('tok-sekolah');
  });

  it('a signed-in operator sees the workspace without the dialog', async () => {
    storeConnection();
    localStorage.setItem('kawira_auth_token', 'sesi');
    localStorage.setItem('kawira_user', '{"name":"Bu Ratna"}');
    start();
    await vi.waitFor(() => expect(wrapper.find('header').exists()).toBe(true));
    expect(wrapper.text()).not.toContain('Masuk Petugas Pustaka');
    expect(wrapper.text()).toContain('Bu Ratna');
  });
});

describe("the frame's figures", () => {
  const dashboardReads = () => service.requests.filter((r) => r.path === '/api/modules/perpustakaan/dashboard');

  it('are read at once for a resumed session, before any report is opened', async () => {
    storeConnection();
    localStorage.setItem('kawira_auth_token', 'sesi');
    localStorage.setItem('kawira_user', '{"name":"Bu Ratna"}');
    start();
    await vi.waitFor(() => expect(wrapper.get('.status-overdue').text()).toBe('6'));
    expect(wrapper.get('.status-fines').text()).toBe('Rp 17.500');
    expect(wrapper.text()).toContain('Pinjaman Jatuh Tempo (6)');
    expect(dashboardReads()).toHaveLength(1);
  });

  it('are read when an operator signs in, not while nobody is', async () => {
    storeConnection();
    start();
    await vi.waitFor(() => expect(wrapper.text()).toContain('Masuk Petugas Pustaka'));
    await flushPromises();
    expect(dashboardReads()).toHaveLength(0);
    useAuthStore().$patch({ token: 'sesi', user: { name: 'Bu Ratna', roles: [] } });
    await vi.waitFor(() => expect(wrapper.get('.status-overdue').text()).toBe('6'));
    expect(useWorkspaceStore().unpaidFinesTotal).toBe(17500);
  });
});

describe('ping timer', () => {
  it('pings every 2.5 s once the check is done, and logs a failed ping as a warning', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    storeConnection();
    start();
    await vi.waitFor(() => expect(wrapper.find('header').exists()).toBe(true));
    expect(pings()).toBe(1);

    vi.advanceTimersByTime(2499);
    expect(pings()).toBe(1);
    vi.advanceTimersByTime(1);
    await vi.waitFor(() => expect(pings()).toBe(2));

    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    pingAnswer = () => ({ status: 503, body: { message: 'Sibuk.' } });
    vi.advanceTimersByTime(2500);
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith('Periodic ping heartbeat error:', expect.anything()));
    expect(useDeviceStore().isOnline).toBe(false);
    await vi.waitFor(() => expect(wrapper.get('.connection-pill').text()).toBe('Offline'));

    pingAnswer = () => ({ body: { data: {} } });
    vi.advanceTimersByTime(2500);
    await vi.waitFor(() => expect(useDeviceStore().isOnline).toBe(true));
    await vi.waitFor(() => expect(wrapper.get('.connection-pill').text()).not.toBe('Offline'));
    expect(pings()).toBe(4);
  });

  it('a ping that has not answered by the next firing is not joined by another', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    storeConnection();
    start();
    await vi.waitFor(() => expect(wrapper.find('header').exists()).toBe(true));
    let answer;
    pingAnswer = () => new Promise((resolve) => (answer = resolve));
    vi.advanceTimersByTime(2500);
    await vi.waitFor(() => expect(answer).toBeTypeOf('function'));
    vi.advanceTimersByTime(2500 * 3);
    await flushPromises();
    expect(pings()).toBe(2);
    answer({ body: { data: {} } });
    pingAnswer = () => ({ body: { data: {} } });
    await vi.waitFor(() => expect(useDeviceStore().isOnline).toBe(true));
    vi.advanceTimersByTime(2500);
    await vi.waitFor(() => expect(pings()).toBe(3));
  });

  it('rests while the window is minimised or the system has no network, and pings at once on return', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    let visibility = 'visible';
    let online = true;
    vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
    vi.spyOn(navigator, 'onLine', 'get').mockImplementation(() => online);
    storeConnection();
    start();
    await vi.waitFor(() => expect(wrapper.find('header').exists()).toBe(true));
    expect(pings()).toBe(1);

    visibility = 'hidden';
    document.dispatchEvent(new Event('visibilitychange'));
    vi.advanceTimersByTime(2500 * 4);
    await flushPromises();
    expect(pings()).toBe(1);
    visibility = 'visible';
    document.dispatchEvent(new Event('visibilitychange'));
    await vi.waitFor(() => expect(pings()).toBe(2));

    // The network going away is pinged once, so the pill shows what that did to the service.
    online = false;
    window.dispatchEvent(new Event('offline'));
    await vi.waitFor(() => expect(pings()).toBe(3));
    vi.advanceTimersByTime(2500 * 4);
    await flushPromises();
    expect(pings()).toBe(3);
    online = true;
    window.dispatchEvent(new Event('online'));
    await vi.waitFor(() => expect(pings()).toBe(4));
    vi.advanceTimersByTime(2500);
    await vi.waitFor(() => expect(pings()).toBe(5));
  });

  it('a ping that does not answer within 2 s marks the connection lost', async () => {
    storeConnection();
    start();
    await vi.waitFor(() => expect(wrapper.find('header').exists()).toBe(true));
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    let late;
    pingAnswer = () => new Promise((resolve) => (late = resolve));
    await vi.waitFor(() => expect(useDeviceStore().isOnline).toBe(false), { timeout: 10000 });
    expect(wrapper.get('.connection-pill').text()).toBe('Offline');
    late({ body: { data: {} } });
  });

  it('does nothing while the workstation is not configured, and stops with the root', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval'] });
    start();
    await flushPromises();
    vi.advanceTimersByTime(10000);
    await flushPromises();
    expect(pings()).toBe(0);
    expect(vi.getTimerCount()).toBe(1);
    wrapper.unmount();
    wrapper = null;
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('work views', () => {
  async function signedInWorkspace() {
    storeConnection();
    localStorage.setItem('kawira_auth_token', 'sesi');
    localStorage.setItem('kawira_user', '{"name":"A"}');
    start();
    await vi.waitFor(() => expect(wrapper.find('header').exists()).toBe(true));
    return useWorkspaceStore();
  }

  // Every registered-or-not view here is the desk; its instances are counted in the work area.
  const views = () => wrapper.findAll('main > section');
  const visible = () => views().filter((v) => v.element.style.display !== 'none');

  // Stands in for a work view, so these cases do not depend on any real view's requests.
  const otherView = (id) => ({ id, title: 'Pengaturan', component: 'SettingsTab' });

  it('an unknown view name brings the one desk to the front instead of a second desk', async () => {
    const workspace = await signedInWorkspace();
    workspace.openTab(otherView('settings'));
    await flushPromises();
    expect(workspace.activeTabId).toBe('settings');

    workspace.openTab({ id: 'mystery', title: 'Misteri', component: 'NoSuchTab' });
    await flushPromises();
    expect(workspace.activeTabId).toBe('circulation');
    expect(workspace.tabs.map((tab) => tab.id)).toEqual(['circulation', 'settings']);
    expect(wrapper.findAll('main > section.circulation-desk')).toHaveLength(1);
  });

  it('each tab keeps its own view until it closes; a reopened tab gets a fresh view', async () => {
    const workspace = await signedInWorkspace();
    workspace.openTab(otherView('settings'));
    await vi.waitFor(() => expect(views()).toHaveLength(2));
    const settingsView = visible()[0].element;

    workspace.focusTab('circulation');
    await flushPromises();
    expect(views()).toHaveLength(2);
    expect(visible()[0].element).not.toBe(settingsView);

    workspace.focusTab('settings');
    await flushPromises();
    expect(visible()[0].element).toBe(settingsView);

    workspace.closeTab('settings');
    await flushPromises();
    expect(views()).toHaveLength(1);

    workspace.openTab(otherView('settings'));
    await vi.waitFor(() => expect(views()).toHaveLength(2));
    expect(visible()[0].element).not.toBe(settingsView);
  });

  it("a sign-out closes the operator's tabs and gives the next one a fresh, empty desk", async () => {
    const workspace = await signedInWorkspace();
    const memberField = () => wrapper.get('main > section.circulation-desk input[name=memberCode]');
    await memberField().setValue('NIS-0042');
    workspace.openTab(otherView('settings'));
    await vi.waitFor(() => expect(views()).toHaveLength(2));

    useAuthStore().logout();
    await vi.waitFor(() => expect(wrapper.text()).toContain('Masuk Petugas Pustaka'));
    expect(wrapper.findAll('.document-tab').map((tab) => tab.text())).toEqual(['Meja Sirkulasi Kilat (F1)']);
    expect(views()).toHaveLength(1);
    expect(visible()).toHaveLength(1);
    expect(memberField().element.value).toBe('');
  });

  it('a view is created only when its tab is first shown', async () => {
    const workspace = await signedInWorkspace();
    workspace.tabs.push({
      id: 'later',
      title: 'Nanti',
      icon: 'fa-folder',
      closable: true,
      component: 'SettingsTab',
      params: {},
    });
    await flushPromises();
    expect(views()).toHaveLength(1);
    workspace.focusTab('later');
    await vi.waitFor(() => expect(views()).toHaveLength(2));
  });
});
