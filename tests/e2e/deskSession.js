// Helpers of the circulation-desk flows: a signed-in workstation without going through the
// set-up and sign-in screens (those have their own flows), the service's own view of the data,
// and the desk's fields and keys as a scanner and an operator use them.
import assert from 'node:assert/strict';
import { backdateLoan, demoSchool, postToService, waitForWorkspace } from './harness.js';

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

/** Opens the app signed in and waits for the desk. */
export async function openDesk(page, appUrl, storage) {
  await page.goto(appUrl);
  await page.evaluate((values) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(values)) localStorage.setItem(key, value);
  }, storage);
  await page.reload();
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

export const memberField = (page) => page.locator('input[name=memberCode]');
export const bookField = (page) => page.locator('input[name=bookCode]');

/** Types `code` into a field and presses Enter, as a scanner does, then waits for the lookup. */
export async function scan(page, field, code) {
  await field.fill(code);
  await field.press('Enter');
  await page.locator('.circulation-desk .fa-spin').waitFor({ state: 'detached' });
}

/** The open dialog's title and body; waits until one with `title` is shown. */
export async function dialogTitled(page, title) {
  await page.locator('.swal2-title', { hasText: title }).waitFor();
  return {
    title: await page.locator('.swal2-title').textContent(),
    text: await page.locator('.swal2-html-container').textContent(),
  };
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
