// The library's figures of the day.
import { apiClient, payloadOf } from './client.js';

const DASHBOARD = '/modules/perpustakaan/dashboard';

/** Reads the dashboard record; resolves to the answer's payload. */
export async function readDashboard() {
  return payloadOf(await apiClient.get(DASHBOARD));
}

/**
 * The frame's two figures from a dashboard record: the loans out past their due date and the
 * fines still unpaid. A record without an unpaid total gives its fines figure instead.
 */
export function frameFiguresOf(record) {
  const unpaid = record?.unpaid_fines_total;
  return {
    overdue: Number(record?.overdue_loans || record?.overdue_count) || 0,
    unpaidFines: Number.isFinite(unpaid) ? unpaid : Number(record?.total_fines_collected || record?.total_fines) || 0,
  };
}

/** Reads the dashboard; resolves to the frame's figures (frameFiguresOf). */
export async function readFrameFigures() {
  return frameFiguresOf(await readDashboard());
}
