// The document tabs that the title bar's and the ribbon's commands open (records for the
// workspace store's openTab). A command may add `params`.
export const frameTabs = Object.freeze({
  circulation: { id: 'circulation', title: 'Meja Sirkulasi Kilat (F1)', icon: 'fa-bolt', closable: false, component: 'CirculationDeskTab' },
  requests: { id: 'requests', title: 'Reservasi Buku Mandiri', icon: 'fa-bookmark', component: 'RequestsTab' },
  catalogue: { id: 'catalog', title: 'Katalog Buku', icon: 'fa-book', component: 'BooksCatalogTab' },
  labels: { id: 'labels', title: 'Cetak Label & Barcode', icon: 'fa-tags', component: 'BookLabelPrintTab' },
  ddc: { id: 'ddc', title: 'Klasifikasi DDC 000-900', icon: 'fa-layer-group', component: 'DdcClassificationTab' },
  students: { id: 'members-students', title: 'Anggota Siswa', icon: 'fa-graduation-cap', component: 'MembersTab' },
  staff: { id: 'members-teachers', title: 'Anggota Guru & Pegawai', icon: 'fa-chalkboard-user', component: 'MembersTab' },
  reports: { id: 'reports', title: 'Laporan & Statistik Sirkulasi', icon: 'fa-chart-pie', component: 'ReportsTab' },
  settings: { id: 'settings', title: 'Pengaturan Perpustakaan', icon: 'fa-sliders', component: 'SettingsTab' },
});

// The title bar's label button names the tab differently; whichever opens it first names it.
export const titleBarLabelsTab = Object.freeze({ ...frameTabs.labels, title: 'Cetak Label & Barcode Buku' });
