// Every work view once: its tab record (id, title, icon, closable, component) and the loader
// of its component. The desk is open from the start and ships in the entry chunk; every other
// view is its own chunk, fetched the first time its tab is shown.
import { defineAsyncComponent, markRaw } from 'vue';
import CirculationDeskTab from './circulation/CirculationDeskTab.vue';

const view = (id, title, icon, component, load, closable = true) =>
  Object.freeze({ id, title, icon, closable, component, load });

/** The views keyed by the id of their tab. */
export const workViews = Object.freeze({
  circulation: view('circulation', 'Meja Sirkulasi Kilat (F1)', 'fa-bolt', 'CirculationDeskTab', null, false),
  requests: view(
    'requests',
    'Reservasi Buku Mandiri',
    'fa-bookmark',
    'RequestsTab',
    () => import('./requests/RequestsTab.vue'),
  ),
  catalog: view('catalog', 'Katalog Buku', 'fa-book', 'BooksCatalogTab', () => import('./catalog/BooksCatalogTab.vue')),
  labels: view(
    'labels',
    'Cetak Label & Barcode',
    'fa-tags',
    'BookLabelPrintTab',
    () => import('./labels/BookLabelPrintTab.vue'),
  ),
  ddc: view(
    'ddc',
    'Klasifikasi DDC 000-900',
    'fa-layer-group',
    'DdcClassificationTab',
    () => import('./ddc/DdcClassificationTab.vue'),
  ),
  'members-students': view(
    'members-students',
    'Anggota Siswa',
    'fa-graduation-cap',
    'MembersTab',
    () => import('./members/MembersTab.vue'),
  ),
  'members-teachers': view(
    'members-teachers',
    'Anggota Guru & Pegawai',
    'fa-chalkboard-user',
    'MembersTab',
    () => import('./members/MembersTab.vue'),
  ),
  reports: view(
    'reports',
    'Laporan & Statistik Sirkulasi',
    'fa-chart-pie',
    'ReportsTab',
    () => import('./reports/ReportsTab.vue'),
  ),
  settings: view(
    'settings',
    'Pengaturan Perpustakaan',
    'fa-sliders',
    'SettingsTab',
    () => import('./settings/SettingsTab.vue'),
  ),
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

// Built on first use: the desk's own modules reach the workspace store, which imports this
// file, so the desk may not yet be loaded while this module is evaluated.
let components = null;

function registry() {
  if (components) return components;
  components = new Map([[workViews.circulation.component, markRaw(CirculationDeskTab)]]);
  for (const { component, load } of Object.values(workViews)) {
    if (load && !components.has(component)) components.set(component, markRaw(defineAsyncComponent(load)));
  }
  return components;
}

/** Whether a tab naming `componentName` has a view of its own. */
export function hasView(componentName) {
  return registry().has(componentName);
}

/** The view component for a tab's `component` name (undefined when it has none). */
export function viewComponent(componentName) {
  return registry().get(componentName);
}
