// Loans: lending one book, the loan lists, recording a return, a renewal and the undoing of a
// lending. Every loan comes back as
// loanRecord (records.js).
import { apiClient, payloadOf, readPage } from './client.js';
import { loanRecord, loanRecords, returnedLoanRecord } from './records.js';

const LOANS = '/modules/perpustakaan/loans';

/** Records one loan; resolves to the loan written (loanRecord), or null when the answer names none. */
export async function createLoan(body) {
  const payload = payloadOf(await apiClient.post(LOANS, body));
  return payload !== null && typeof payload === 'object' && !Array.isArray(payload) ? loanRecord(payload) : null;
}

/**
 * The loans matching `params`, as loanRecord: the first page only, since the desk and the
 * report ask for one short list and read no page fields; null when the answer holds no list.
 */
export async function listLoans(params) {
  const payload = payloadOf(await apiClient.get(LOANS, { params }));
  return Array.isArray(payload) ? loanRecords(payload) : null;
}

/**
 * The loans written under request key `key` (none or one): what became of a loan request whose
 * answer never arrived. Resolves to the list (loanRecord), or null when the answer holds no list.
 */
export async function listLoansByRequestKey(key) {
  const payload = payloadOf(await apiClient.get(LOANS, { params: { request_key: key } }));
  return Array.isArray(payload) ? loanRecords(payload.filter((loan) => loan?.request_key === key)) : null;
}

/** One page of loans (the overdue list pages); resolves to { rows, total, lastPage } with loanRecord rows. */
export async function listLoansPage(params) {
  const page = readPage(await apiClient.get(LOANS, { params }));
  return { ...page, rows: loanRecords(page.rows) };
}

/** Records the return of loan `id`; resolves to returnedLoanRecord (null when the answer names no loan). */
export async function returnLoan(id, body) {
  return returnedLoanRecord(payloadOf(await apiClient.post(`${LOANS}/${encodeURIComponent(id)}/return`, body)));
}

/** Renews loan `id` (body: { request_key }); resolves to the renewed loan (loanRecord), or null. */
export async function renewLoan(id, body) {
  const payload = payloadOf(await apiClient.post(`${LOANS}/${encodeURIComponent(id)}/renew`, body));
  return payload !== null && typeof payload === 'object' && !Array.isArray(payload) ? loanRecord(payload) : null;
}

/** Undoes the lending of loan `id`; resolves to the cancelled loan (loanRecord), or null. */
export async function cancelLoan(id) {
  const payload = payloadOf(await apiClient.post(`${LOANS}/${encodeURIComponent(id)}/cancel`, {}));
  return payload !== null && typeof payload === 'object' && !Array.isArray(payload) ? loanRecord(payload) : null;
}

// The service's largest page.
const LOANS_PER_REQUEST = 100;

/** Every loan of the pupils of `className` that is out past its due date, the longest overdue first (loanRecord). */
export async function listOverdueLoansOfClass(className) {
  const loans = [];
  for (let page = 1; ; page += 1) {
    const answer = await listLoansPage({ status: 'overdue', class_name: className, page, per_page: LOANS_PER_REQUEST });
    loans.push(...answer.rows);
    if (page >= answer.lastPage || answer.rows.length === 0) return loans;
  }
}
