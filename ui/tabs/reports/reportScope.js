// What a report covers: a period and a class. The service names each period's days; the
// view only says which period was chosen and shows the days the answer names.
import { formatDate } from '../../lib/format.js';

/** The periods offered, in menu order; "30 Hari Terakhir" of the whole school is the dashboard itself. */
export const reportPeriods = Object.freeze([
  { value: 'last_30_days', label: '30 Hari Terakhir' },
  { value: 'this_month', label: 'Bulan Ini' },
  { value: 'last_month', label: 'Bulan Lalu' },
  { value: 'this_semester', label: 'Semester Ini' },
  { value: 'range', label: 'Rentang Tanggal' },
]);

/** The scope the view opens with: the last 30 days of the whole school. */
export function defaultScope() {
  return { period: 'last_30_days', from: '', to: '', className: '' };
}

/** Whether `scope` asks for more than the dashboard gives (another period or one class). */
export function isNarrowed(scope) {
  return scope.period !== 'last_30_days' || scope.className !== '';
}

/** A range needs both ends, the first not after the last; the other periods are always complete. */
export function scopeProblem(scope) {
  if (scope.period !== 'range') return '';
  if (!scope.from || !scope.to) return 'Isi tanggal awal dan tanggal akhir.';
  return scope.from > scope.to ? 'Tanggal akhir tidak boleh sebelum tanggal awal.' : '';
}

/** "01 Des 2026 – 31 Des 2026 · Kelas VII A" (or "· Seluruh Sekolah") from a period report. */
export function scopeTitle(report) {
  const where = report.className ? `Kelas ${report.className}` : 'Seluruh Sekolah';
  return `${formatDate(report.firstDay)} – ${formatDate(report.lastDay)} · ${where}`;
}

/** The figures of a period in card order with their captions. */
export const periodFigureCaptions = Object.freeze([
  { figure: 'loans', caption: 'Peminjaman' },
  { figure: 'returned', caption: 'Sudah Kembali' },
  { figure: 'stillOut', caption: 'Masih Dipinjam' },
  { figure: 'overdue', caption: 'Terlambat' },
  { figure: 'finesCharged', caption: 'Denda Dikenakan' },
]);
