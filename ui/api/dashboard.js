// The library's figures of the day.
import { apiClient, payloadOf } from './client.js';
import { dashboardRecord } from './records.js';

const DASHBOARD = '/modules/perpustakaan/dashboard';

/** Reads the dashboard; resolves to dashboardRecord (null when the answer holds no record). */
export async function readDashboard() {
  return dashboardRecord(payloadOf(await apiClient.get(DASHBOARD)));
}

/** Reads the dashboard; resolves to the frame's figures { overdue, unpaidFines } (0 when none). */
export async function readFrameFigures() {
  return (await readDashboard())?.frameFigures ?? { overdue: 0, unpaidFines: 0 };
}
