// The library's figures of the day.
import { apiClient, payloadOf } from './client.js';

const DASHBOARD = '/modules/perpustakaan/dashboard';

/** Reads the dashboard record; resolves to the answer's payload. */
export async function readDashboard() {
  return payloadOf(await apiClient.get(DASHBOARD));
}
