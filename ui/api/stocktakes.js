// Stock-takes: the classes and shelves a count can cover, the sessions not finished yet, one
// session with the copies scanned in it, a scan, pausing and resuming, the report and the end.
// Sessions live in the service, so a count paused at one counter is resumed at another.
import { apiClient, payloadOf } from './client.js';
import { count, isObject, text } from './fieldReaders.js';

const STOCKTAKES = '/modules/perpustakaan/stocktakes';

const list = (value, read) => (Array.isArray(value) ? value.filter(isObject).map(read) : []);
const sessionOf = (id) => `${STOCKTAKES}/${encodeURIComponent(id)}`;

/**
 * A session: { id, scope, scopeValue, label, status, startedAt, finishedAt, expected, seen,
 * scanned }. `scope` is "class" or "shelf", `status` "open", "paused" or "finished"; `expected`
 * counts the copies the catalogue has on the scope's shelf, `seen` those of them scanned.
 */
export function stocktakeRecord(session) {
  return {
    id: session.id,
    scope: text(session.scope),
    scopeValue: text(session.scope_value),
    label: text(session.scope_label),
    status: text(session.status),
    startedAt: text(session.started_at),
    finishedAt: text(session.finished_at),
    expected: count(session.expected_copies),
    seen: count(session.seen_copies),
    scanned: count(session.scanned_copies),
  };
}

/**
 * A copy as a session saw or missed it: { copyId, barcode, title, callNumber, ddcClass,
 * shelfLocation, status, borrowerName, borrowerClass, dueDate, outOfPlace, found }; `status` is
 * the copy's status now, `found` that it was lost until this scan.
 */
export function stocktakeCopyRecord(copy) {
  return {
    copyId: copy.copy_id,
    barcode: text(copy.barcode),
    title: text(copy.title),
    callNumber: text(copy.call_number),
    ddcClass: text(copy.ddc_class),
    shelfLocation: text(copy.shelf_location),
    status: text(copy.status),
    borrowerName: text(copy.borrower_name),
    borrowerClass: text(copy.borrower_class),
    dueDate: text(copy.due_date),
    outOfPlace: copy.out_of_place === true,
    found: copy.found === true,
  };
}

/** A class or shelf a count can cover: { scope, scopeValue, label, name, copiesOnShelf }. */
export function scopeChoiceRecord(choice) {
  return {
    scope: text(choice.scope),
    scopeValue: text(choice.scope_value),
    label: text(choice.label),
    name: text(choice.name),
    copiesOnShelf: count(choice.copies_on_shelf),
  };
}

/** A report: { stocktake, notSeen, onLoan, outOfPlace, found }, each list of copy records. */
export function stocktakeReportRecord(data) {
  return {
    stocktake: isObject(data?.stocktake) ? stocktakeRecord(data.stocktake) : null,
    notSeen: list(data?.not_seen, stocktakeCopyRecord),
    onLoan: list(data?.on_loan, stocktakeCopyRecord),
    outOfPlace: list(data?.out_of_place, stocktakeCopyRecord),
    found: list(data?.found, stocktakeCopyRecord),
  };
}

const messageOf = (answer) => text(answer?.data?.message);

/** The classes, then the shelves, a count can cover. */
export async function fetchStocktakeScopes() {
  return list(payloadOf(await apiClient.get(`${STOCKTAKES}/scopes`)), scopeChoiceRecord);
}

/** The sessions not finished yet, the newest first. */
export async function fetchOpenStocktakes() {
  return list(payloadOf(await apiClient.get(STOCKTAKES)), stocktakeRecord);
}

/** Starts a count of `scope` ("class" or "shelf") `scopeValue` under `requestKey`; resolves to the session. */
export async function startStocktake({ scope, scopeValue, requestKey }) {
  const answer = await apiClient.post(STOCKTAKES, { scope, scope_value: scopeValue, request_key: requestKey });
  return stocktakeRecord(payloadOf(answer) ?? {});
}

/** Session `id` with the copies scanned in it, in scan order: { stocktake, scans }. */
export async function fetchStocktake(id) {
  const data = payloadOf(await apiClient.get(sessionOf(id)));
  return { stocktake: stocktakeRecord(data?.stocktake ?? {}), scans: list(data?.scans, stocktakeCopyRecord) };
}

/**
 * Scans copy `code` in session `id`; resolves to { copy, stocktake, repeat, message }, `repeat`
 * when the copy was scanned there before (it counts once).
 */
export async function scanStocktakeCopy(id, code) {
  const answer = await apiClient.post(`${sessionOf(id)}/scans`, { code });
  const data = payloadOf(answer);
  return {
    copy: stocktakeCopyRecord(data?.copy ?? {}),
    stocktake: stocktakeRecord(data?.stocktake ?? {}),
    repeat: answer?.data?.repeat === true,
    message: messageOf(answer),
  };
}

/** Pauses session `id`; resolves to the session. */
export async function pauseStocktake(id) {
  return stocktakeRecord(payloadOf(await apiClient.post(`${sessionOf(id)}/pause`, {})) ?? {});
}

/** Resumes session `id` (at this counter or any other); resolves to the session. */
export async function resumeStocktake(id) {
  return stocktakeRecord(payloadOf(await apiClient.post(`${sessionOf(id)}/resume`, {})) ?? {});
}

/** The report of session `id` as it stands. */
export async function fetchStocktakeReport(id) {
  return stocktakeReportRecord(payloadOf(await apiClient.get(`${sessionOf(id)}/report`)));
}

/** Ends session `id`, marking its copies not seen lost; resolves to { report, message }. */
export async function finishStocktake(id) {
  const answer = await apiClient.post(`${sessionOf(id)}/finish`, {});
  return { report: stocktakeReportRecord(payloadOf(answer)), message: messageOf(answer) };
}
