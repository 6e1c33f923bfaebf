// The scanned code's way to the service: a member's card and a book's code at the desk, and a
// returned book's code at the quick return. The service matches a code against whichever of its
// identifiers it holds, so the desk sends the one code under every name the service reads; the
// three bodies are built here and nowhere else, and their answers read in records.js.
import { readStored, storageKeys } from '../lib/storage.js';
import { apiClient, payloadOf } from './client.js';
import { bookScanRecord, memberAnswerRecord } from './records.js';

const SCAN_MEMBER = '/modules/perpustakaan/qr/scan-member';
const SCAN_BOOK = '/modules/perpustakaan/qr/scan-book';

function withSchoolId(body) {
  const schoolId = readStored(storageKeys.schoolId);
  return schoolId ? { ...body, school_id: schoolId } : body;
}

/** The body of a card lookup: the code under each name a member's card may carry, with the school. */
export function memberScanBody(code) {
  return withSchoolId({
    qr_content: code,
    qr_code: code,
    member_identifier: code,
    identifier: code,
    code,
    nis: code,
    nisn: code,
    nip: code,
  });
}

/** The body of a book lookup at the desk: the code under each name a book may carry, with the school. */
export function bookScanBody(code) {
  return withSchoolId({ qr_content: code, barcode: code, book_identifier: code, code });
}

/** The quick return's shorter body: the code as scanned and as a book's identifier, nothing else. */
export function returnScanBody(code) {
  return { qr_content: code, book_identifier: code };
}

/** Looks up a scanned member card; resolves to memberAnswerRecord (null when it names no member). */
export async function lookupMember(code) {
  return memberAnswerRecord(payloadOf(await apiClient.post(SCAN_MEMBER, memberScanBody(code))));
}

/** Looks up a book code scanned at the desk; resolves to bookScanRecord. */
export async function lookupBook(code) {
  return bookScanRecord(payloadOf(await apiClient.post(SCAN_BOOK, bookScanBody(code))));
}

/** Looks up the code of a book handed back at the quick return; resolves to bookScanRecord. */
export async function lookupReturnedBook(code) {
  return bookScanRecord(payloadOf(await apiClient.post(SCAN_BOOK, returnScanBody(code))));
}
