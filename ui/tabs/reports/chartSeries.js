// The two charts of the report, built from the series the dashboard may send: loans and
// returns per day (oldest first) and loans per DDC main class. A series that is missing or
// empty gives no chart.
import { formatDate } from '../../lib/format.js';

const LOAN_COLOUR = '#4f46e5';
const RETURN_COLOUR = '#10b981';

const count = (value) => (Number.isFinite(value) ? value : 0);
const LABEL_LENGTH = 24;

const shortDay = (date) => formatDate(date).replace(/ \d{4}$/, '');
// Class names run long; cut so the bars keep most of the chart's width.
const shortLabel = (text) => (text.length > LABEL_LENGTH ? `${text.slice(0, LABEL_LENGTH - 1)}…` : text);

/** The daily chart's Chart.js data from a dashboard record (records.js), or null without a daily series. */
export function dailyChartData(record) {
  const days = record?.dailyCirculation;
  if (!Array.isArray(days) || days.length === 0) return null;
  return {
    labels: days.map((day) => shortDay(day.date)),
    datasets: [
      {
        label: 'Peminjaman',
        data: days.map((day) => count(day.loans)),
        borderColor: LOAN_COLOUR,
        backgroundColor: LOAN_COLOUR,
      },
      {
        label: 'Pengembalian',
        data: days.map((day) => count(day.returns)),
        borderColor: RETURN_COLOUR,
        backgroundColor: RETURN_COLOUR,
      },
    ],
  };
}

/** The DDC chart's Chart.js data, or null when the dashboard sent no class series. */
export function ddcChartData(record) {
  const classes = record?.loansByDdc;
  if (!Array.isArray(classes) || classes.length === 0) return null;
  return {
    labels: classes.map((entry) =>
      shortLabel(entry.label ? `${entry.class} ${entry.label}` : String(entry.class ?? '-')),
    ),
    datasets: [{ label: 'Peminjaman', data: classes.map((entry) => count(entry.loans)), backgroundColor: LOAN_COLOUR }],
  };
}
