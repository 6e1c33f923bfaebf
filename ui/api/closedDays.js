// The school's closed days (holidays, term breaks), which move due dates and are left out of the
// days a fine counts.
import { apiClient, payloadOf } from './client.js';
import { closedDaysRecord, closedDaysRecords } from './records.js';

const CLOSED_DAYS = '/modules/perpustakaan/settings/closed-days';

const bodyOf = ({ name, startDate, endDate }) => ({ name, start_date: startDate, end_date: endDate || startDate });

/** The school's closures, the earliest first, as records { id, name, startDate, endDate }. */
export async function listClosedDays() {
  return closedDaysRecords(payloadOf(await apiClient.get(CLOSED_DAYS)));
}

/** Closes the days of `entry` ({ name, startDate, endDate }; no end for a single day); resolves to the record kept. */
export async function addClosedDays(entry) {
  return closedDaysRecord(payloadOf(await apiClient.post(CLOSED_DAYS, bodyOf(entry))));
}

/** Renames the closure `id` or moves its days. */
export async function changeClosedDays(id, entry) {
  return closedDaysRecord(payloadOf(await apiClient.put(`${CLOSED_DAYS}/${id}`, bodyOf(entry))));
}

/** Opens the closure's days again. */
export async function removeClosedDays(id) {
  await apiClient.delete(`${CLOSED_DAYS}/${id}`);
}
