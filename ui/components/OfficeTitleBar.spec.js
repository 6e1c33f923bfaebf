import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { nextTick } from 'vue';
import Swal from 'sweetalert2';
import { applyServerUrl } from '../api/client.js';
import { loadDialogs, showInfo } from '../lib/dialogs.js';

// The app loads the dialog library at its first idle moment, before any key reaches it.
beforeAll(async () => {
  await loadDialogs();
});
import { useDeviceStore } from '../stores/device.js';
import { useWorkspaceStore } from '../stores/workspace.js';
import { startServiceDouble } from '../testing/serviceDouble.js';
import { mountWithStores } from '../testing/mountWithStores.js';
import OfficeTitleBar from './OfficeTitleBar.vue';

let service;
let pingAnswer;
let wrapper;
let refreshes;
const countRefresh = () => refreshes++;

beforeAll(async () => {
  service = await startServiceDouble({ 'POST /api/perpustakaan/desktop/ping': () => pingAnswer() });
});
afterAll(() => service.stop());

beforeEach(() => {
  localStorage.clear();
  localStorage.setItem('kawira_school_code', 'SMPN3WANGKARA');
  localStorage.setItem('kawira_api_token', 'tok-sekolah');
  applyServerUrl(service.origin);
  service.requests.length = 0;
  pingAnswer = () => ({ body: { data: {} } });
  refreshes = 0;
  window.addEventListener('kawira:refresh_data', countRefresh);
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  window.removeEventListener('kawira:refresh_data', countRefresh);
  delete globalThis.kawiraHost;
  Swal.close();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function mountBar() {
  ({ wrapper } = mountWithStores(OfficeTitleBar));
  return { device: useDeviceStore(), workspace: useWorkspaceStore() };
}

const centreParts = () => wrapper.findAll('.title-centre > span').map((span) => span.text());
// Waits on real I/O while the page's setTimeout is faked (vi.waitFor would move the fake clock).
async function until(check) {
  for (let i = 0; i < 500 && !check(); i++) await new Promise((resolve) => setImmediate(resolve));
  expect(check()).toBe(true);
}
const spinning = () => wrapper.get('.quick-refresh i').classes().includes('fa-spin');
const press = (key, init = {}) => {
  const event = new KeyboardEvent('keydown', { key, cancelable: true, bubbles: true, ...init });
  window.dispatchEvent(event);
  return event;
};

describe('layout', () => {
  it('names the school (or the default) and the tab in front', async () => {
    const { device, workspace } = mountBar();
    expect(centreParts()).toEqual(['SMP NEGERI 3 WANGKARA', '•', 'Meja Sirkulasi Kilat (F1)']);
    device.schoolName = 'SMA Harapan Bangsa';
    workspace.openTab({
      id: 'ddc',
      title: 'Klasifikasi DDC 000-900',
      icon: 'fa-layer-group',
      component: 'DdcClassificationTab',
    });
    await nextTick();
    expect(centreParts()).toEqual(['SMA Harapan Bangsa', '•', 'Klasifikasi DDC 000-900']);
  });

  it('marks the bar, its left group and its centre as drag regions, and no button', () => {
    mountBar();
    const header = wrapper.get('header');
    const marked = [...document.querySelectorAll('[data-kawira-drag-region]')];
    expect(marked).toEqual([header.element, header.element.children[0], wrapper.get('.title-centre').element]);
    expect(marked.every((element) => element.getAttribute('data-kawira-drag-region') === '')).toBe(true);
    expect(wrapper.findAll('button').every((button) => !button.element.closest('.title-centre'))).toBe(true);
  });

  it('hides the product name below 640 px and the pill below 768 px', () => {
    mountBar();
    expect(wrapper.get('.product-name').classes()).toEqual(expect.arrayContaining(['hidden', 'sm:inline']));
    expect(wrapper.get('.connection-pill').classes()).toEqual(expect.arrayContaining(['hidden', 'md:flex']));
  });

  it('shows the open-book icon when the logo cannot be loaded', async () => {
    mountBar();
    expect(wrapper.get('img').attributes()).toMatchObject({ src: '/logo.jpg', alt: 'Kawira Arsana' });
    await wrapper.get('img').trigger('error');
    expect(wrapper.find('img').exists()).toBe(false);
    expect(wrapper.find('.fa-book-open').exists()).toBe(true);
  });
});

describe('connection pill', () => {
  it.each([
    [true, 0, '24ms', 'Terhubung ke Cloud 127.0.0.1 (0ms)'],
    [true, 13, '13ms', 'Terhubung ke Cloud 127.0.0.1 (13ms)'],
    [true, 240, '240ms', 'Terhubung ke Cloud 127.0.0.1 (240ms)'],
    [false, 0, 'Offline', 'Terputus dari server'],
    [false, 57, 'Offline', 'Terputus dari server'],
  ])('online %s with latency %i reads %s, tooltip %s', async (isOnline, pingLatency, text, tooltip) => {
    const { device } = mountBar();
    device.$patch({ isOnline, pingLatency });
    await nextTick();
    const pill = wrapper.get('.connection-pill');
    expect(pill.text()).toBe(text);
    expect(pill.attributes('title')).toBe(tooltip);
  });
});

describe('quick buttons', () => {
  it('the circulation button while the desk is in front changes nothing', async () => {
    const { workspace } = mountBar();
    const before = JSON.stringify(workspace.$state);
    await wrapper.get('.quick-circulation').trigger('click');
    expect(JSON.stringify(workspace.$state)).toBe(before);
  });

  it('the circulation button brings the pinned desk back to the front', async () => {
    const { workspace } = mountBar();
    workspace.openTab({ id: 'catalog', title: 'Katalog Buku', icon: 'fa-book', component: 'BooksCatalogTab' });
    await wrapper.get('.quick-circulation').trigger('click');
    expect(workspace.activeTabId).toBe('circulation');
    expect(workspace.tabs).toHaveLength(2);
  });

  it('the label button opens the label tab under its own title unless it is already open', async () => {
    const { workspace } = mountBar();
    expect(wrapper.get('.quick-labels').attributes('title')).toBe('Cetak Label Buku (F3)');
    await wrapper.get('.quick-labels').trigger('click');
    expect(workspace.activeTab).toEqual({
      id: 'labels',
      title: 'Cetak Label & Barcode Buku',
      icon: 'fa-tags',
      closable: true,
      component: 'BookLabelPrintTab',
      params: {},
    });
    workspace.closeTab('labels');
    workspace.openTab({
      id: 'labels',
      title: 'Cetak Label & Barcode',
      icon: 'fa-tags',
      component: 'BookLabelPrintTab',
    });
    workspace.focusTab('circulation');
    await wrapper.get('.quick-labels').trigger('click');
    expect(workspace.activeTab.title).toBe('Cetak Label & Barcode');
  });
});

describe('refresh', () => {
  it('pings, then sends refresh_data; the icon turns until 600 ms after the answer', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { device } = mountBar();
    expect(wrapper.get('.quick-refresh').attributes('title')).toBe('Segarkan Data (F5)');
    await wrapper.get('.quick-refresh').trigger('click');
    expect(spinning()).toBe(true);
    await until(() => refreshes === 1);
    expect(service.requests.map((r) => r.path)).toEqual(['/api/perpustakaan/desktop/ping']);
    expect(device.isOnline).toBe(true);

    vi.advanceTimersByTime(599);
    await nextTick();
    expect(spinning()).toBe(true);
    vi.advanceTimersByTime(1);
    await nextTick();
    expect(spinning()).toBe(false);
  });

  it('a failed ping sends nothing and shows no dialog; the pill goes offline and the icon stops', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    pingAnswer = () => ({ status: 503, body: { message: 'Layanan sibuk.' } });
    const { device } = mountBar();
    await wrapper.get('.quick-refresh').trigger('click');
    await until(() => !device.isOnline);
    await nextTick();
    expect(wrapper.get('.connection-pill').text()).toBe('Offline');
    expect(spinning()).toBe(true);
    vi.advanceTimersByTime(600);
    await nextTick();
    expect(spinning()).toBe(false);
    expect(refreshes).toBe(0);
    expect(Swal.isVisible()).toBe(false);
  });

  it('without connection settings there is nothing to ping and the refresh goes out at once', async () => {
    localStorage.clear();
    mountBar();
    await wrapper.get('.quick-refresh').trigger('click');
    await vi.waitFor(() => expect(refreshes).toBe(1));
    expect(service.requests).toHaveLength(0);
  });
});

describe('keys', () => {
  it('F5 runs the refresh instead of reloading the page', async () => {
    mountBar();
    const event = press('F5');
    expect(event.defaultPrevented).toBe(true);
    expect(spinning()).toBe(false);
    await nextTick();
    expect(spinning()).toBe(true);
    await vi.waitFor(() => expect(refreshes).toBe(1));
  });

  it('F3 opens the label tab as the label button does', () => {
    const { workspace } = mountBar();
    expect(press('F3').defaultPrevented).toBe(true);
    expect(workspace.activeTab.title).toBe('Cetak Label & Barcode Buku');
  });

  it.each([
    ['Ctrl+F5', 'F5', { ctrlKey: true }],
    ['Alt+F3', 'F3', { altKey: true }],
    ['F1', 'F1', {}],
  ])('%s is left alone', (_, key, init) => {
    const { workspace } = mountBar();
    expect(press(key, init).defaultPrevented).toBe(false);
    expect(workspace.tabs).toHaveLength(1);
    expect(service.requests).toHaveLength(0);
  });

  it("while a dialog is open F5 and F3 stay the dialog's", async () => {
    const { workspace } = mountBar();
    showInfo('Info', 'Dialog terbuka');
    expect(press('F5').defaultPrevented).toBe(false);
    expect(press('F3').defaultPrevented).toBe(false);
    await nextTick();
    expect(spinning()).toBe(false);
    expect(workspace.tabs).toHaveLength(1);
  });

  it('stop with the bar', () => {
    const { workspace } = mountBar();
    wrapper.unmount();
    wrapper = null;
    expect(press('F3').defaultPrevented).toBe(false);
    expect(workspace.tabs).toHaveLength(1);
  });
});

describe('window buttons', () => {
  const buttons = [
    ['.window-minimize', 'Minimize', 'minimize', 'Window minimize fallback'],
    ['.window-maximize', 'Maximize / Restore', 'toggle_maximize', 'Window toggle maximize fallback'],
    ['.window-close', 'Tutup Aplikasi', 'close', 'Window close fallback'],
  ];

  it.each(buttons)('%s (%s) asks the host for %s on the current window', async (selector, tooltip, operation) => {
    const calls = [];
    globalThis.kawiraHost = {
      windowLabel: 'main',
      invoke: (op, args) => (calls.push([op, args]), Promise.resolve(null)),
    };
    const log = vi.spyOn(console, 'log');
    mountBar();
    expect(wrapper.get(selector).attributes('title')).toBe(tooltip);
    await wrapper.get(selector).trigger('click');
    await vi.waitFor(() => expect(calls).toEqual([[operation, { label: 'main' }]]));
    expect(log).not.toHaveBeenCalled();
  });

  it.each(buttons)('%s outside the desktop host only writes its fallback line', async (selector, _, __, line) => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    mountBar();
    await wrapper.get(selector).trigger('click');
    await vi.waitFor(() => expect(log).toHaveBeenCalledWith(line));
    expect(log).toHaveBeenCalledTimes(1);
  });

  it('a refused operation writes the fallback line too', async () => {
    globalThis.kawiraHost = { windowLabel: 'main', invoke: () => Promise.reject(new Error('ditolak')) };
    const log = vi.spyOn(console, 'log').mockImplementation(() => {});
    mountBar();
    await wrapper.get('.window-close').trigger('click');
    await vi.waitFor(() => expect(log).toHaveBeenCalledWith('Window close fallback'));
  });
});

describe('closing with books in the basket', () => {
  let calls;
  beforeEach(() => {
    calls = [];
    globalThis.kawiraHost = {
      windowLabel: 'main',
      invoke: (op, args) => (calls.push([op, args]), Promise.resolve(null)),
    };
  });
  const question = () => document.querySelector('.swal2-html-container')?.textContent;
  const systemClose = () => {
    const event = new CustomEvent('kawira:close_requested', { cancelable: true });
    window.dispatchEvent(event);
    return event;
  };

  it.each([
    ['stays open when the operator cancels', () => Swal.clickCancel(), []],
    ['closes when the operator confirms', () => Swal.clickConfirm(), [['close', { label: 'main' }]]],
  ])('the close button asks first and %s', async (_, answer, expected) => {
    const { workspace } = mountBar();
    workspace.setDeskBasketCount(2);
    await wrapper.get('.window-close').trigger('click');
    await vi.waitFor(() => expect(question()).toBe('Keranjang masih berisi 2 buku. Tutup aplikasi?'));
    expect(calls).toEqual([]);
    answer();
    await vi.waitFor(() => expect(document.querySelector('.swal2-container')).toBeNull());
    await vi.waitFor(() => expect(calls).toEqual(expected));
  });

  it('an empty basket closes without a question', async () => {
    mountBar();
    await wrapper.get('.window-close').trigger('click');
    await vi.waitFor(() => expect(calls).toEqual([['close', { label: 'main' }]]));
    expect(Swal.isVisible()).toBe(false);
  });

  it("the system's close is held while the page asks, once however often it comes; stay keeps the window", async () => {
    const { workspace } = mountBar();
    workspace.setDeskBasketCount(1);
    expect(systemClose().defaultPrevented).toBe(true);
    await vi.waitFor(() => expect(question()).toBe('Keranjang masih berisi 1 buku. Tutup aplikasi?'));
    expect(systemClose().defaultPrevented).toBe(true);
    expect(document.querySelectorAll('.swal2-popup')).toHaveLength(1);
    Swal.clickCancel();
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(false));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(calls).toEqual([]);
  });

  it("the system's close with the operator's yes closes through the host", async () => {
    const { workspace } = mountBar();
    workspace.setDeskBasketCount(3);
    systemClose();
    await vi.waitFor(() => expect(question()).toBe('Keranjang masih berisi 3 buku. Tutup aplikasi?'));
    Swal.clickConfirm();
    await vi.waitFor(() => expect(calls).toEqual([['close', { label: 'main' }]]));
  });

  it("an empty basket leaves the system's close to the host", () => {
    mountBar();
    expect(systemClose().defaultPrevented).toBe(false);
    expect(Swal.isVisible()).toBe(false);
  });
});

describe('an export the host saved', () => {
  it.each([
    [
      { saved: '/home/pustaka/Unduhan/buku.csv' },
      'Ekspor Selesai',
      'Berkas ekspor disimpan di /home/pustaka/Unduhan/buku.csv',
    ],
    [{ error: 'Koneksi terputus' }, 'Ekspor Gagal', 'Berkas ekspor gagal disimpan: Koneksi terputus'],
    [
      { saved: '<img src=x onerror=alert(1)>' },
      'Ekspor Selesai',
      'Berkas ekspor disimpan di <img src=x onerror=alert(1)>',
    ],
  ])('%j tells the operator', async (detail, title, text) => {
    mountBar();
    window.dispatchEvent(new CustomEvent('kawira:export_finished', { detail }));
    await vi.waitFor(() => expect(document.querySelector('.swal2-title')?.textContent).toBe(title));
    expect(document.querySelector('.swal2-html-container').textContent).toBe(text);
    expect(document.querySelector('.swal2-html-container img')).toBeNull();
  });
});
