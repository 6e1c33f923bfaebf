// Loans: lending one book, the paged loan list and recording a return.
import { apiClient, payloadOf, readPage } from './client.js';

const LOANS = '/modules/perpustakaan/loans';

/** Records one loan; resolves to the answer's payload. */
export async function createLoan(body) {
  return payloadOf(await apiClient.post(LOANS, body));
}

/**
 * The loan list's payload as sent: the desk and the report read it only when it is a list,
 * since a loan list carries no page fields.
 */
export async function listLoans(params) {
  return payloadOf(await apiClient.get(LOANS, { params }));
}

/**
 * The loans written under request key `key` (none or one): what became of a loan request whose
 * answer never arrived. Resolves to the list, or null when the answer holds no list.
 */
export async function listLoansByRequestKey(key) {
  const payload = payloadOf(await apiClient.get(LOANS, { params: { request_key: key } }));
  return Array.isArray(payload) ? payload.filter((loan) => loan?.request_key === key) : null;
}

/** One page of loans (the overdue list pages); resolves to { rows, total, lastPage }. */
export async function listLoansPage(params) {
  return readPage(await apiClient.get(LOANS, { params }));
}

/** Records the return of loan `id`; resolves to the answer's payload. */
export async function returnLoan(id, body) {
  return payloadOf(await apiClient.post(`${LOANS}/${encodeURIComponent(id)}/return`, body));
}
