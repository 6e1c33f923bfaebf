import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { nextTick } from 'vue';
import Swal from 'sweetalert2';
import { applyServerUrl } from '../api/client.js';
import { loadDialogs, showInfo } from '../lib/dialogs.js';

// The app loads the dialog library at its first idle moment, before any key reaches it.
beforeAll(async () => {
  await loadDialogs();
});
import { useAuthStore } from '../stores/auth.js';
import { useWorkspaceStore } from '../stores/workspace.js';
import { startServiceDouble } from '../testing/serviceDouble.js';
import { mountWithStores } from '../testing/mountWithStores.js';
import App from '../App.vue';
import OfficeRibbonBar from './OfficeRibbonBar.vue';
import { frameEvents } from '../testing/frameEvents.js';

let wrapper;
let sent;
const record = (event) => sent.push(event.type);

afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  for (const name of frameEvents) window.removeEventListener(name, record);
  Swal.close();
  vi.restoreAllMocks();
});

function mountRibbon() {
  sent = [];
  for (const name of frameEvents) window.addEventListener(name, record);
  ({ wrapper } = mountWithStores(OfficeRibbonBar));
  return { workspace: useWorkspaceStore(), auth: useAuthStore() };
}

const ribbonTab = (key) => wrapper.get(`[data-ribbon-tab="${key}"]`);
const raisedTabs = () => wrapper.findAll('.ribbon-tab-raised').map((tab) => tab.text());
const commandArea = () => wrapper.find('.ribbon-commands');
const groupTitles = () => wrapper.findAll('.office-ribbon-group-title').map((title) => title.text());
const commandButton = (label) => {
  const button = wrapper.findAll('.ribbon-commands button').find((b) => b.text() === label);
  if (!button) throw new Error(`no command "${label}"`);
  return button;
};
/** Raises the ribbon tab `key` and presses its command `label`. */
async function pressCommand(key, label) {
  await ribbonTab(key).trigger('click');
  await commandButton(label).trigger('click');
}
const pressCtrlF1 = (init = {}) => {
  const event = new KeyboardEvent('keydown', { key: 'F1', ctrlKey: true, cancelable: true, ...init });
  window.dispatchEvent(event);
  return event;
};

describe('ribbon tabs', () => {
  it('lists FILE and the six ribbon tabs; BERANDA is raised at start', () => {
    mountRibbon();
    expect(wrapper.get('.ribbon-file').text()).toBe('FILE');
    expect(wrapper.findAll('.ribbon-tab').map((tab) => tab.text())).toEqual([
      'BERANDA',
      'KATALOG BUKU',
      'DDC & LABEL',
      'ANGGOTA',
      'LAPORAN',
      'PENGATURAN',
    ]);
    expect(raisedTabs()).toEqual(['BERANDA']);
  });

  it.each([
    ['home', ['Sirkulasi Utama (F1/F2)', 'Pemindai Barcode Cepat', 'Antrean & Jatuh Tempo', 'Pintasan Fitur']],
    ['catalog', ['Koleksi Baru', 'Manajemen Data', 'Dewey Decimal System', 'Inventaris Rak']],
    ['ddc', ['Sistem Klasifikasi Dewey', 'Cetak Fisik & Penomoran']],
    ['members', ['Direktori Anggota', 'Kartu Perpustakaan']],
    ['reports', ['Statistik 100% Riil']],
    ['settings', ['Pengaturan Sistem', 'Sesi Operator']],
  ])('%s shows its groups in order', async (key, titles) => {
    mountRibbon();
    await ribbonTab(key).trigger('click');
    expect(groupTitles()).toEqual(titles);
  });
});

describe('folding', () => {
  it('hides the command area and raises no tab; the chevron tooltip follows', async () => {
    const { workspace } = mountRibbon();
    const fold = wrapper.get('.ribbon-fold');
    expect(fold.attributes('title')).toBe('Sembunyikan Ribbon Bar (Ctrl+F1)');
    expect(fold.find('.fa-chevron-up').exists()).toBe(true);
    await fold.trigger('click');
    expect(workspace.isRibbonCollapsed).toBe(true);
    expect(commandArea().exists()).toBe(false);
    expect(raisedTabs()).toEqual([]);
    expect(fold.attributes('title')).toBe('Tampilkan Ribbon Bar (Ctrl+F1)');
    expect(fold.find('.fa-chevron-down').exists()).toBe(true);
    await fold.trigger('click');
    expect(commandArea().exists()).toBe(true);
    expect(raisedTabs()).toEqual(['BERANDA']);
  });

  it.each([
    ['the ribbon tab already shown', 'home', 'BERANDA'],
    ['another ribbon tab', 'reports', 'LAPORAN'],
  ])('pressing %s unfolds the ribbon', async (_, key, label) => {
    mountRibbon();
    await wrapper.get('.ribbon-fold').trigger('click');
    await ribbonTab(key).trigger('click');
    expect(commandArea().exists()).toBe(true);
    expect(raisedTabs()).toEqual([label]);
  });

  it('Ctrl+F1 folds and unfolds; F1 alone and Ctrl+F1 inside a dialog do not', async () => {
    const { workspace } = mountRibbon();
    expect(pressCtrlF1().defaultPrevented).toBe(true);
    expect(workspace.isRibbonCollapsed).toBe(true);
    pressCtrlF1();
    expect(workspace.isRibbonCollapsed).toBe(false);

    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F1', cancelable: true }));
    expect(workspace.isRibbonCollapsed).toBe(false);

    showInfo('Info', 'Dialog terbuka');
    expect(pressCtrlF1().defaultPrevented).toBe(false);
    expect(workspace.isRibbonCollapsed).toBe(false);
  });
});

describe('commands', () => {
  const tab = (id, title, params = {}) => ({ tab: { id, title, params } });
  const event = (name) => ({ events: [name] });

  it.each([
    ['home', 'Meja Sirkulasi', tab('circulation', 'Meja Sirkulasi Kilat (F1)')],
    ['home', 'Pengembalian', { ...tab('circulation', 'Meja Sirkulasi Kilat (F1)'), events: ['kawira:open_return'] }],
    ['home', 'Pinjaman Jatuh Tempo (0)', tab('circulation', 'Meja Sirkulasi Kilat (F1)', { filter: 'overdue' })],
    ['home', 'Reservasi Buku Mandiri', tab('requests', 'Reservasi Buku Mandiri')],
    ['home', 'Katalog', tab('catalog', 'Katalog Buku')],
    ['home', 'Cetak Label', tab('labels', 'Cetak Label & Barcode')],
    ['catalog', 'Import Excel', event('kawira:import_books')],
    ['catalog', 'Daftar Seluruh Koleksi', tab('catalog', 'Katalog Buku')],
    ['catalog', 'Ekspor CSV / Excel', event('kawira:export_books')],
    ['catalog', 'Klasifikasi DDC', tab('ddc', 'Klasifikasi DDC 000-900')],
    ['catalog', 'Stok Opname', tab('stocktake', 'Stok Opname')],
    ['ddc', 'Struktur DDC', tab('ddc', 'Klasifikasi DDC 000-900')],
    // The event waits for the DDC view, which only the workspace creates (below).
    ['ddc', 'Generate DDC', tab('ddc', 'Klasifikasi DDC 000-900')],
    ['ddc', 'Label Punggung Buku', tab('labels', 'Cetak Label & Barcode')],
    ['ddc', 'Barcode ISBN', tab('labels', 'Cetak Label & Barcode', { mode: 'barcode' })],
    ['members', 'Anggota Siswa', tab('members-students', 'Anggota Siswa', { type: 'student' })],
    ['members', 'Guru & Pegawai', tab('members-teachers', 'Anggota Guru & Pegawai', { type: 'employee' })],
    ['reports', 'Laporan Sirkulasi', tab('reports', 'Laporan & Statistik Sirkulasi')],
    ['reports', 'Cetak PDF Laporan', event('kawira:print_report')],
    ['settings', 'Kebijakan Kuota', tab('settings', 'Pengaturan Perpustakaan')],
  ])('%s › %s', async (key, label, expected) => {
    const { workspace } = mountRibbon();
    workspace.openTab({ id: 'x', title: 'Lain', icon: 'fa-file', component: 'SettingsTab' });
    await pressCommand(key, label);
    if (expected.tab) {
      const { id, title, params } = workspace.activeTab;
      expect({ id, title, params }).toEqual(expected.tab);
    } else {
      expect(workspace.activeTabId).toBe('x');
      expect(workspace.tabs).toHaveLength(2);
    }
    expect(sent).toEqual(expected.events ?? []);
  });

  it('the two member commands open two tabs; a second press keeps the first title and merges params', async () => {
    const { workspace } = mountRibbon();
    await pressCommand('members', 'Anggota Siswa');
    await commandButton('Guru & Pegawai').trigger('click');
    expect(workspace.tabs.map((t) => t.component)).toEqual(['CirculationDeskTab', 'MembersTab', 'MembersTab']);
    await ribbonTab('ddc').trigger('click');
    workspace.openTab({
      id: 'labels',
      title: 'Cetak Label & Barcode Buku',
      icon: 'fa-tags',
      component: 'BookLabelPrintTab',
    });
    await commandButton('Barcode ISBN').trigger('click');
    expect(workspace.activeTab).toMatchObject({
      id: 'labels',
      title: 'Cetak Label & Barcode Buku',
      params: { mode: 'barcode' },
    });
  });

  it('the overdue button counts what the reports view reported', async () => {
    const { workspace } = mountRibbon();
    workspace.updateMetrics({ overdue: 12, unpaidFines: 5000 });
    await nextTick();
    expect(() => commandButton('Pinjaman Jatuh Tempo (12)')).not.toThrow();
  });

  it('large commands carry their tooltips', async () => {
    mountRibbon();
    expect(commandButton('Meja Sirkulasi').attributes('title')).toBe('Buka Meja Sirkulasi Peminjaman Kilat');
    expect(commandButton('Pengembalian').attributes('title')).toBe('Pengembalian Buku Kilat');
  });
});

describe('dialogs', () => {
  const dialog = () => ({
    title: document.querySelector('.swal2-title')?.textContent,
    text: document.querySelector('.swal2-html-container')?.textContent.replace(/\s+/g, ' ').trim(),
    confirm: document.querySelector('.swal2-confirm')?.textContent,
  });

  it('FILE names the version, the operator and the institution as text', async () => {
    const { auth } = mountRibbon();
    auth.$patch({
      token: 't',
      user: { name: '<b>Bu Ratna</b>', roles: [] },
      school: { id: 1, schoolName: 'SMA <i>Harapan</i>' },
    });
    await wrapper.get('.ribbon-file').trigger('click');
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(true));
    expect(dialog()).toEqual({
      title: 'Informasi Kawira Arsana Desktop',
      text: 'Aplikasi: Kawira Arsana Desktop v1.1.0 Operator: <b>Bu Ratna</b> Institusi: SMA <i>Harapan</i>',
      confirm: 'Tutup',
    });
    expect(document.querySelector('.swal2-html-container i')).toBeNull();
  });

  it('FILE falls back to the default operator and institution', async () => {
    mountRibbon();
    await wrapper.get('.ribbon-file').trigger('click');
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(true));
    expect(dialog().text).toBe(
      'Aplikasi: Kawira Arsana Desktop v1.1.0 Operator: Petugas Pustaka Institusi: SMP NEGERI 3 WANGKARA',
    );
  });

  it('"Cetak Kartu QR" asks which class or staff group to print cards for, and opens nothing', async () => {
    const service = await startServiceDouble({
      'GET /api/modules/perpustakaan/members/groups': () => ({
        body: { data: [{ member_type: 'student', name: 'VII A', member_count: 10 }] },
      }),
    });
    try {
      applyServerUrl(service.origin);
      const { workspace } = mountRibbon();
      await pressCommand('members', 'Cetak Kartu QR');
      await vi.waitFor(() => expect(Swal.isVisible()).toBe(true));
      expect(dialog()).toMatchObject({
        title: 'Cetak Kartu Anggota',
        text: 'Pilih kelas atau kelompok guru untuk mencetak kartu anggota ber-barcode / QR code.',
        confirm: 'Cetak',
      });
      expect(document.querySelector('.swal2-select option[value="0"]').textContent).toBe('VII A (10 kartu)');
      expect(workspace.tabs).toHaveLength(1);
      expect(sent).toEqual([]);
    } finally {
      await service.stop();
    }
  });

  it('sign-out names the books still in the basket, which it empties', async () => {
    const { auth, workspace } = mountRibbon();
    auth.$patch({ token: 't', user: { name: 'Bu Ratna', roles: [] } });
    workspace.setDeskBasketCount(2);
    await pressCommand('settings', 'Keluar Sesi');
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(true));
    expect(dialog().text).toBe(
      'Apakah Anda yakin ingin keluar dari sesi operator desktop? 2 buku di keranjang yang belum dipinjamkan akan dikosongkan.',
    );
  });

  it.each([
    ['"Batal"', '.swal2-cancel', true],
    ['"Ya, Keluar"', '.swal2-confirm', false],
  ])('sign-out asks first; after %s the operator is still signed in: %s', async (_, button, stillSignedIn) => {
    const { auth, workspace } = mountRibbon();
    auth.$patch({ token: 't', user: { name: 'Bu Ratna', roles: [] } });
    workspace.openTab({ id: 'catalog', title: 'Katalog Buku', icon: 'fa-book', component: 'BooksCatalogTab' });
    await pressCommand('settings', 'Keluar Sesi');
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(true));
    expect(dialog()).toEqual({
      title: 'Konfirmasi Keluar Sesi',
      text: 'Apakah Anda yakin ingin keluar dari sesi operator desktop?',
      confirm: 'Ya, Keluar',
    });
    expect(document.querySelector('.swal2-cancel').textContent).toBe('Batal');
    expect(
      document.querySelector('.swal2-confirm').style.getPropertyValue('--swal2-confirm-button-background-color'),
    ).toBe('#ef4444');
    document.querySelector(button).click();
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(false));
    // The dialog's promise settles after the popup has gone.
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(auth.isAuthenticated).toBe(stillSignedIn);
    expect(workspace.tabs.map((t) => t.id)).toEqual(['circulation', 'catalog']);
  });
});

// The whole app runs against a scripted service that answers only the ping, on a workstation
// signed in there.
const startPingOnly = () =>
  startServiceDouble({ 'POST /api/perpustakaan/desktop/ping': () => ({ body: { data: {} } }) });

function signInAt(service) {
  localStorage.clear();
  localStorage.setItem('kawira_school_code', 'SMPN3WANGKARA');
  localStorage.setItem('kawira_api_token', 'tok-sekolah');
  localStorage.setItem('kawira_auth_token', 'sesi');
  localStorage.setItem('kawira_user', '{"name":"Bu Ratna"}');
  applyServerUrl(service.origin);
}

describe('"Tambah Buku" in the workspace', () => {
  let service;
  beforeAll(async () => {
    service = await startPingOnly();
  });
  afterAll(() => service.stop());

  // The views present in the work area when add_book arrives.
  let viewsAtEvent;
  const onAddBook = () => viewsAtEvent.push(document.querySelectorAll('main > :not(h1)').length);

  async function startWorkspace() {
    signInAt(service);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    viewsAtEvent = [];
    window.addEventListener('kawira:add_book', onAddBook);
    ({ wrapper } = mountWithStores(App));
    await vi.waitFor(() => expect(wrapper.find('[data-ribbon-tab="catalog"]').exists()).toBe(true));
    await wrapper.get('[data-ribbon-tab="catalog"]').trigger('click');
    return useWorkspaceStore();
  }
  afterEach(() => window.removeEventListener('kawira:add_book', onAddBook));

  const pressAddBook = () =>
    wrapper
      .findAll('.ribbon-commands button')
      .find((b) => b.text() === 'Tambah Buku')
      .trigger('click');

  it('with no catalogue open, one press opens it and the event reaches its freshly created view', async () => {
    const workspace = await startWorkspace();
    await pressAddBook();
    await vi.waitFor(() => expect(viewsAtEvent).toHaveLength(1), { timeout: 5000 });
    expect(workspace.activeTab).toMatchObject({ id: 'catalog', title: 'Katalog Buku' });
    expect(viewsAtEvent).toEqual([2]);
  });

  it('with the catalogue already open the event goes at once, once', async () => {
    const workspace = await startWorkspace();
    workspace.openTab({ id: 'catalog', title: 'Katalog Buku', icon: 'fa-book', component: 'BooksCatalogTab' });
    await nextTick();
    workspace.focusTab('circulation');
    await nextTick();
    await pressAddBook();
    await vi.waitFor(() => expect(viewsAtEvent).toHaveLength(1), { timeout: 5000 });
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(viewsAtEvent).toEqual([2]);
    expect(workspace.activeTabId).toBe('catalog');
  });
});

describe('"Generate DDC" in the workspace', () => {
  let service;
  beforeAll(async () => {
    service = await startPingOnly();
  });
  afterAll(() => service.stop());

  it('with no DDC tab open, one press opens it and its view asks the question', async () => {
    signInAt(service);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    ({ wrapper } = mountWithStores(App));
    await vi.waitFor(() => expect(wrapper.find('[data-ribbon-tab="ddc"]').exists()).toBe(true));
    await wrapper.get('[data-ribbon-tab="ddc"]').trigger('click');
    await wrapper
      .findAll('.ribbon-commands button')
      .find((b) => b.text() === 'Generate DDC')
      .trigger('click');
    await vi.waitFor(() => expect(document.querySelector('.swal2-title')?.textContent).toBe('Generate DDC Standar?'), {
      timeout: 5000,
    });
    expect(useWorkspaceStore().activeTab).toMatchObject({ id: 'ddc', title: 'Klasifikasi DDC 000-900' });
    expect(service.requests.filter((r) => r.path.includes('ddc'))).toEqual([]);
  });
});
