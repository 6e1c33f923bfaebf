// Helpers of the circulation-desk flows: a signed-in workstation without going through the
// set-up and sign-in screens (those have their own flows), the service's own view of the data,
// and the desk's fields and keys as a scanner and an operator use them.
import assert from 'node:assert/strict';
import { backdateLoan, demoSchool, openWithStorage, postToService, readDialog, waitForWorkspace } from './harness.js';

/** Signs the demo administrator in at the service; returns { token, user, school }. */
export async function signInAtService(apiUrl) {
  const answer = await postToService(apiUrl, '/perpustakaan/desktop/login', {
    school_identifier: demoSchool.code,
    api_token: demoSchool.apiToken,
    login: demoSchool.login,
    password: demoSchool.password,
  });
  assert.equal(answer.status, 200, JSON.stringify(answer.body));
  return answer.body.data;
}

/** Local storage of a workstation that is set up and signed in with `session`. */
export function signedInStorage(apiUrl, session) {
  return {
    kawira_api_url: apiUrl,
    kawira_school_code: demoSchool.code,
    kawira_api_token: demoSchool.apiToken,
    kawira_school_name: demoSchool.name,
    kawira_school_id: String(session.school.id),
    kawira_auth_token: session.token,
    kawira_user: JSON.stringify(session.user),
    kawira_school: JSON.stringify(session.school),
  };
}

/**
 * Local storage of a workstation signed in as a test operator at the scripted service `apiUrl`;
 * `schoolName` also names the school.
 */
export function scriptedStorage(apiUrl, schoolName) {
  const named = schoolName ? { school_name: schoolName } : {};
  return {
    kawira_api_url: apiUrl,
    kawira_school_code: 'SMPN3WANGKARA',
    kawira_api_token: 'tok-sekolah',
    ...(schoolName ? { kawira_school_name: schoolName } : {}),
    kawira_school_id: '1',
    kawira_auth_token: 'sesi-uji',
    kawira_user: JSON.stringify({ name: 'Petugas Uji', roles: ['librarian'] }),
    kawira_school: JSON.stringify({ id: 1, ...named }),
  };
}

/** Counts the page's alert() calls in window.alertCalls instead of showing them (a call is a fault). */
export async function countAlerts(page) {
  await page.addInitScript(() => {
    window.alertCalls = 0;
    window.alert = () => {
      window.alertCalls += 1;
    };
  });
}

/** Opens the app signed in and waits for the desk. */
export async function openDesk(page, appUrl, storage) {
  await openWithStorage(page, appUrl, storage);
  await waitForWorkspace(page);
  await page.locator('.circulation-desk').waitFor();
}

/** Calls the service as the signed-in operator: { status, body }. */
export function serviceApi(apiUrl, session) {
  return async (method, path, body) => {
    const response = await fetch(`${apiUrl}${path}`, {
      method,
      headers: {
        'Content-Type': 'application/json',
        Accept: 'application/json',
        Authorization: `Bearer ${session.token}`,
        'X-School-Id': String(session.school.id),
      },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return { status: response.status, body: await response.json() };
  };
}

/** Pupils of the school with a card number and no loan out (`api` from serviceApi). */
export async function freePupils(api) {
  return (await api('GET', '/modules/perpustakaan/members?type=student&per_page=100')).body.data.filter(
    (m) => m.member_type === 'student' && m.active_loans_count === 0 && m.nisn,
  );
}

export const memberField = (page) => page.locator('input[name=memberCode]');
export const bookField = (page) => page.locator('input[name=bookCode]');

/** Types `code` into a field and presses Enter, as a scanner does, then waits for the lookup. */
export async function scan(page, field, code) {
  await field.fill(code);
  await field.press('Enter');
  await page.locator('.circulation-desk .fa-spin').waitFor({ state: 'detached' });
}

/** Opens "Pengembalian Cepat" and scans `code` into its dialog. */
export async function quickReturn(page, code) {
  await page.getByRole('button', { name: 'Pengembalian Cepat' }).click();
  await readDialog(page, 'Pindai Pengembalian Kilat');
  await page.locator('.swal2-input').fill(code);
  await page.locator('.swal2-input').press('Enter');
}

/** Confirms the open dialog and waits until no dialog is left. */
export async function closeDialog(page) {
  await page.locator('.swal2-confirm').click();
  await page.locator('.swal2-container').waitFor({ state: 'detached' });
}

/**
 * Lends `book` to the pupil `member` through the service (`api` from serviceApi). A loan
 * `daysBack` days old is dated back in the service's database, which lends only on its own day.
 */
export async function lendToPupil(api, service, member, book, { copy, daysBack = 0 } = {}) {
  const answer = await api('POST', '/modules/perpustakaan/loans', {
    borrower_type: 'student',
    borrower_id: member.id,
    book_id: book.id,
    loan_days: 7,
    ...(copy ? { copy_barcode: copy } : {}),
  });
  assert.equal(answer.status, 201, JSON.stringify(answer.body));
  if (daysBack > 0) backdateLoan(service, answer.body.data.id, daysBack);
  return answer.body.data;
}
