// Reports of a period (this month, last month, this semester or a range of dates), of the whole
// school or of one class. Every answer comes back as periodReportRecord (records.js).
import { apiClient, payloadOf } from './client.js';
import { periodReportRecord } from './records.js';

const REPORTS = '/modules/perpustakaan/reports';

/**
 * The report for `scope`: { period, from, to, className } (from/to YYYY-MM-DD, only for the
 * period "range"; className "" for the whole school). Resolves to periodReportRecord.
 */
export async function readPeriodReport(scope) {
  return periodReportRecord(payloadOf(await apiClient.get(REPORTS, { params: reportParams(scope) })));
}

/** The query a report is asked with: only the values in use. */
export function reportParams({ period, from, to, className }) {
  const params = { period };
  if (period === 'range') Object.assign(params, { from, to });
  if (className) params.class_name = className;
  return params;
}

/**
 * The address of a report's table as a CSV file: `table` "days" or "classes", of `scope` and
 * of the school with code `school`. It is opened outside the client (a new window), as the
 * catalogue's export is, so it carries no operator token.
 */
export function reportExportAddress(scope, table, school) {
  const query = new URLSearchParams({ ...reportParams(scope), table, ...(school ? { school } : {}) });
  return `${apiClient.defaults.baseURL}${REPORTS}/export?${query}`;
}
