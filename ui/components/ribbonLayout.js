// What the ribbon shows: its tabs in order and, for each, the command groups from left to
// right. A command's `run` receives the ribbon's actions (open a frame tab, send a window
// event, the dialogs); a group of kind 'quickScan' holds the quick-scan field instead.
import { windowEvents } from '../lib/events.js';
import { tabRecord } from '../tabs/tabRecords.js';

export const ribbonTabs = Object.freeze([
  { key: 'home', label: 'BERANDA', icon: 'fas fa-house' },
  { key: 'catalog', label: 'KATALOG BUKU', icon: 'fas fa-book' },
  { key: 'ddc', label: 'DDC & LABEL', icon: 'fas fa-tags' },
  { key: 'members', label: 'ANGGOTA', icon: 'fas fa-users' },
  { key: 'reports', label: 'LAPORAN', icon: 'fas fa-chart-pie' },
  { key: 'settings', label: 'PENGATURAN', icon: 'fas fa-gear' },
]);

const large = (label, icon, run, tooltip) => ({ size: 'large', label, icon, run, tooltip });
const small = (label, icon, run) => ({ size: 'small', label, icon, run });

/** The groups of every ribbon tab; `overdueCount` fills the overdue button's label. */
export function ribbonGroups({ overdueCount }) {
  return {
    home: [
      {
        title: 'Sirkulasi Utama (F1/F2)',
        commands: [
          large(
            'Meja Sirkulasi',
            'fa-hand-holding-heart text-indigo-600',
            (a) => a.open('circulation'),
            'Buka Meja Sirkulasi Peminjaman Kilat',
          ),
          large(
            'Pengembalian',
            'fa-rotate-left text-emerald-600',
            (a) => {
              a.open('circulation');
              a.send(windowEvents.openReturn);
            },
            'Pengembalian Buku Kilat',
          ),
        ],
      },
      { title: 'Pemindai Barcode Cepat', kind: 'quickScan' },
      {
        title: 'Antrean & Jatuh Tempo',
        commands: [
          small(`Pinjaman Jatuh Tempo (${overdueCount ?? 0})`, 'fa-clock text-rose-500', (a) =>
            a.open('circulation', { filter: 'overdue' }),
          ),
          small(tabRecord('requests').title, 'fa-bookmark text-amber-500', (a) => a.open('requests')),
        ],
      },
      {
        title: 'Pintasan Fitur',
        commands: [
          large('Katalog', 'fa-book-open text-sky-600', (a) => a.open('catalog')),
          large('Cetak Label', 'fa-print text-slate-600', (a) => a.open('labels')),
        ],
      },
    ],
    catalog: [
      {
        title: 'Koleksi Baru',
        commands: [
          large('Tambah Buku', 'fa-plus-circle text-emerald-600', (a) => a.addBook()),
          large('Import Excel', 'fa-file-excel text-green-700', (a) => a.send(windowEvents.importBooks)),
        ],
      },
      {
        title: 'Manajemen Data',
        commands: [
          small('Daftar Seluruh Koleksi', 'fa-list text-indigo-600', (a) => a.open('catalog')),
          small('Ekspor CSV / Excel', 'fa-file-arrow-down text-sky-600', (a) => a.send(windowEvents.exportBooks)),
        ],
      },
      {
        title: 'Dewey Decimal System',
        commands: [large('Klasifikasi DDC', 'fa-sitemap text-violet-600', (a) => a.open('ddc'))],
      },
      {
        title: 'Inventaris Rak',
        commands: [large('Stok Opname', 'fa-clipboard-check text-teal-600', (a) => a.open('stocktake'))],
      },
    ],
    ddc: [
      {
        title: 'Sistem Klasifikasi Dewey',
        commands: [
          large('Struktur DDC', 'fa-layer-group text-violet-600', (a) => a.open('ddc')),
          large('Generate DDC', 'fa-wand-magic-sparkles text-amber-500', (a) => a.generateDdc()),
        ],
      },
      {
        title: 'Cetak Fisik & Penomoran',
        commands: [
          large('Label Punggung Buku', 'fa-tags text-indigo-600', (a) => a.open('labels')),
          large('Barcode ISBN', 'fa-barcode text-slate-700', (a) => a.open('labels', { mode: 'barcode' })),
        ],
      },
    ],
    members: [
      {
        title: 'Direktori Anggota',
        commands: [
          large(tabRecord('members-students').title, 'fa-graduation-cap text-indigo-600', (a) =>
            a.open('members-students', { type: 'student' }),
          ),
          large('Guru & Pegawai', 'fa-chalkboard-user text-teal-600', (a) =>
            a.open('members-teachers', { type: 'employee' }),
          ),
        ],
      },
      {
        title: 'Kartu Perpustakaan',
        commands: [large('Cetak Kartu QR', 'fa-id-card text-sky-600', (a) => a.printMemberCards())],
      },
    ],
    reports: [
      {
        title: 'Statistik 100% Riil',
        commands: [
          large('Laporan Sirkulasi', 'fa-chart-line text-indigo-600', (a) => a.open('reports')),
          large('Cetak PDF Laporan', 'fa-file-pdf text-rose-600', (a) => a.send(windowEvents.printReport)),
        ],
      },
    ],
    settings: [
      {
        title: 'Pengaturan Sistem',
        commands: [large('Kebijakan Kuota', 'fa-sliders text-indigo-600', (a) => a.open('settings'))],
      },
      {
        title: 'Sesi Operator',
        commands: [large('Keluar Sesi', 'fa-arrow-right-from-bracket text-rose-600', (a) => a.signOut())],
      },
    ],
  };
}
