// Every work view's tab once: its record (id, title, icon, closable, component name) for the
// workspace's openTab. Plain data, so the stores and the frame can name views without loading
// any of them; which component draws each name is the root's business (views.js).
const view = (id, title, icon, component, closable = true) => Object.freeze({ id, title, icon, closable, component });

/** The views keyed by the id of their tab. */
export const workViews = Object.freeze({
  circulation: view('circulation', 'Meja Sirkulasi Kilat (F1)', 'fa-bolt', 'CirculationDeskTab', false),
  requests: view('requests', 'Reservasi Buku Mandiri', 'fa-bookmark', 'RequestsTab'),
  catalog: view('catalog', 'Katalog Buku', 'fa-book', 'BooksCatalogTab'),
  labels: view('labels', 'Cetak Label & Barcode', 'fa-tags', 'BookLabelPrintTab'),
  ddc: view('ddc', 'Klasifikasi DDC 000-900', 'fa-layer-group', 'DdcClassificationTab'),
  'members-students': view('members-students', 'Anggota Siswa', 'fa-graduation-cap', 'MembersTab'),
  'members-teachers': view('members-teachers', 'Anggota Guru & Pegawai', 'fa-chalkboard-user', 'MembersTab'),
  reports: view('reports', 'Laporan & Statistik Sirkulasi', 'fa-chart-pie', 'ReportsTab'),
  settings: view('settings', 'Pengaturan Perpustakaan', 'fa-sliders', 'SettingsTab'),
  stocktake: view('stocktake', 'Stok Opname', 'fa-clipboard-check', 'StocktakeTab'),
});

export const CIRCULATION_TAB_ID = workViews.circulation.id;

// The title bar's label button names the tab differently; whichever opens it first names it.
export const TITLE_BAR_LABELS_TITLE = 'Cetak Label & Barcode Buku';

/** The tab record of view `id` for the workspace's openTab, with `params` when given. */
export function tabRecord(id, params) {
  const { title, icon, closable, component } = workViews[id];
  const record = { id, title, icon, closable, component };
  return params ? { ...record, params } : record;
}

/** A further catalogue tab (the tab strip's plus button); `now` only has to differ per press. */
export function newCatalogueTab(now = Date.now()) {
  return { ...tabRecord('catalog'), id: `catalog-${now}`, title: 'Koleksi Buku Baru' };
}

const componentNames = new Set(Object.values(workViews).map((v) => v.component));

/** Whether a tab naming `componentName` has a view of its own. */
export function hasView(componentName) {
  return componentNames.has(componentName);
}
