// The catalogue's titles: the paged list, the writes, a spreadsheet's import, a title's copies and
// the export address.
// The desk's lookup of a scanned code is in scans.js.
import { apiClient, payloadOf, readPage, readShapedPage } from './client.js';
import { bookAnswerRecord, bookImportRecord, bookRecords, copyRecords, copyStatusRecord } from './records.js';

const BOOKS = '/modules/perpustakaan/books';

const withBookRows = (page) => page && { ...page, rows: bookRecords(page.rows) };

/** One page of titles; resolves to { rows, total, lastPage }, the rows book records. */
export async function listBooks(params) {
  return withBookRows(readPage(await apiClient.get(BOOKS, { params })));
}

/** One page of titles as the catalogue reads it: { rows, total, lastPage }, or null for an answer of neither list shape. */
export async function fetchBookPage(params) {
  return withBookRows(readShapedPage(await apiClient.get(BOOKS, { params })));
}

/** Adds a title; resolves to the title the answer sends back as a book record, or null. */
export async function createBook(body) {
  return bookAnswerRecord(payloadOf(await apiClient.post(BOOKS, body)));
}

/** Changes a title; resolves to the title the answer sends back as a book record, or null. */
export async function updateBook(id, body) {
  return bookAnswerRecord(payloadOf(await apiClient.put(`${BOOKS}/${encodeURIComponent(id)}`, body)));
}

/** Deletes a title (the service refuses while copies are lent). */
export async function deleteBook(id) {
  return payloadOf(await apiClient.delete(`${BOOKS}/${encodeURIComponent(id)}`));
}

/**
 * Sends one batch of spreadsheet rows: { fileKey, rows, importAgain, checkOnly }, each row the
 * wire fields of a title with its `row` number in the file. With `checkOnly` the service says
 * what each row would do and writes nothing. Resolves to the batch's import record.
 */
export async function importBookRows({ fileKey, rows, importAgain = false, checkOnly = false }) {
  const body = { file_key: fileKey, rows, import_again: importAgain, check_only: checkOnly };
  return bookImportRecord(payloadOf(await apiClient.post(`${BOOKS}/import`, body)));
}

/**
 * The copies of title `id`, in their number order: [{ id, barcode, status }]. Copies without a
 * number cannot carry a label and are left out.
 */
export async function listCopies(id) {
  const payload = payloadOf(await apiClient.get(`${BOOKS}/${encodeURIComponent(id)}/copies`));
  return (Array.isArray(payload) ? payload : [])
    .filter((copy) => typeof copy?.barcode === 'string' && copy.barcode !== '')
    .map((copy) => ({ id: copy.id, barcode: copy.barcode, status: copy.status ?? '' }));
}

/** The copies of title `id` as the copies view shows them: copy records with their histories. */
export async function fetchTitleCopies(id) {
  return copyRecords(payloadOf(await apiClient.get(`${BOOKS}/${encodeURIComponent(id)}/copies`)));
}

/**
 * Marks copy `copyId` of title `bookId` with `status` (available, lost, damaged, withdrawn);
 * resolves to { copy, charge, message }, the service's own words in `message`.
 */
export async function changeCopyStatus(bookId, copyId, status) {
  const answer = await apiClient.patch(
    `${BOOKS}/${encodeURIComponent(bookId)}/copies/${encodeURIComponent(copyId)}/status`,
    { status },
  );
  return { ...copyStatusRecord(payloadOf(answer)), message: String(answer?.data?.message ?? '') };
}

/** Adds `count` copies to title `bookId` under `requestKey`; resolves to the copies added. */
export async function addCopies(bookId, count, requestKey) {
  const answer = await apiClient.post(`${BOOKS}/${encodeURIComponent(bookId)}/copies`, {
    count,
    request_key: requestKey,
  });
  return copyRecords(payloadOf(answer)?.copies);
}

/**
 * The export's full address with `params` as its query. It is opened outside the client (a new
 * window), so it carries no operator token.
 */
export function exportAddress(params = {}) {
  const query = new URLSearchParams(Object.entries(params).filter(([, value]) => value !== undefined && value !== ''));
  const text = query.toString();
  return `${apiClient.defaults.baseURL}${BOOKS}/export${text ? `?${text}` : ''}`;
}
