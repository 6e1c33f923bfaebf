import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import {
  demoSchool,
  openWithStorage,
  postToService,
  readDialog,
  verifyThroughSetup,
  waitForWorkspace,
} from './harness.js';
import { browserSuite } from './browserSuite.js';

// An operator's first morning at a new workstation, each step as a case of its own: every case
// opens its own page on an empty local storage and goes through the steps before it itself.
describe('first set-up and sign-in against the local service', () => {
  const suite = browserSuite();

  async function freshWorkstation(t) {
    const page = await suite.browser.newPage();
    t.after(() => page.close());
    await openWithStorage(page, suite.ui.url, {});
    await page.getByText('Identitas Sekolah & Kredensial API').waitFor();
    return page;
  }

  // A workstation whose school is verified, with the sign-in dialog in front of the workspace.
  async function verifiedWorkstation(t) {
    const page = await freshWorkstation(t);
    await verifyThroughSetup(page, { apiUrl: suite.service.apiUrl, code: demoSchool.code, token: demoSchool.apiToken });
    await page.getByText('Masuk Petugas Pustaka').waitFor();
    await page.locator('.swal2-popup').waitFor({ state: 'detached' });
    return page;
  }

  it('a fresh start shows the set-up screen', async (t) => {
    const page = await freshWorkstation(t);
    assert.equal(await page.locator('input[name=school-code]').inputValue(), demoSchool.code);
  });

  it('a wrong token shows "Verifikasi Gagal" with the service\'s message', async (t) => {
    const refusal = await postToService(suite.service.apiUrl, '/perpustakaan/desktop/verify-school', {
      school_identifier: demoSchool.code,
      api_token: 'token-salah',
    });
    assert.ok(refusal.status >= 400 && refusal.body.message, 'the service refuses with a message');

    const page = await freshWorkstation(t);
    await verifyThroughSetup(page, { apiUrl: suite.service.apiUrl, code: demoSchool.code, token: 'token-salah' });
    assert.deepEqual(await readDialog(page), { title: 'Verifikasi Gagal', text: refusal.body.message });
    await page.locator('.swal2-confirm').click();
    assert.equal(await page.locator('input[name=api-token]').inputValue(), 'token-salah');
  });

  it('verifying the demo school opens the workspace under the sign-in dialog', async (t) => {
    const page = await freshWorkstation(t);
    await verifyThroughSetup(page, { apiUrl: suite.service.apiUrl, code: demoSchool.code, token: demoSchool.apiToken });
    assert.deepEqual(await readDialog(page), {
      title: 'Sekolah Terverifikasi!',
      text: `Berhasil terhubung ke ${demoSchool.name}.`,
    });
    await page.getByText('Masuk Petugas Pustaka').waitFor();
    await waitForWorkspace(page);
    await page.locator('.swal2-popup').waitFor({ state: 'detached', timeout: 5000 });
    assert.equal(await page.evaluate(() => localStorage.getItem('kawira_api_url')), suite.service.apiUrl);
  });

  it("a wrong password shows the service's message in the error box", async (t) => {
    const refusal = await postToService(suite.service.apiUrl, '/perpustakaan/desktop/login', {
      school_identifier: demoSchool.code,
      api_token: demoSchool.apiToken,
      login: demoSchool.login,
      password: 'bukan-sandinya',
    });
    assert.ok(refusal.status >= 400 && refusal.body.message, 'the service refuses with a message');

    const page = await verifiedWorkstation(t);
    await page.locator('input[name=login]').fill(demoSchool.login);
    await page.locator('input[name=password]').fill('bukan-sandinya');
    await page.getByRole('button', { name: 'Buka Sesi Perpustakaan' }).click();
    await page.locator('.login-error').waitFor();
    assert.equal(await page.locator('.login-error').innerText(), refusal.body.message);
  });

  it('"Isi Akun Admin Sekolah" then sign-in hides the dialog', async (t) => {
    const page = await verifiedWorkstation(t);
    await page.getByRole('button', { name: 'Isi Akun Admin Sekolah' }).click();
    await page.getByRole('button', { name: 'Buka Sesi Perpustakaan' }).click();
    await page.getByText('Masuk Petugas Pustaka').waitFor({ state: 'detached' });
    assert.equal(await page.evaluate(() => localStorage.getItem('kawira_saved_login')), demoSchool.login);
    assert.ok(await page.evaluate(() => localStorage.getItem('kawira_auth_token')));
  });

  it('a reload keeps the session and the connection', async (t) => {
    const page = await verifiedWorkstation(t);
    await page.getByRole('button', { name: 'Isi Akun Admin Sekolah' }).click();
    await page.getByRole('button', { name: 'Buka Sesi Perpustakaan' }).click();
    await page.getByText('Masuk Petugas Pustaka').waitFor({ state: 'detached' });
    await page.reload();
    await waitForWorkspace(page);
    assert.equal(await page.getByText('Masuk Petugas Pustaka').count(), 0);
    assert.equal(await page.getByText('Identitas Sekolah & Kredensial API').count(), 0);
    assert.match(await page.locator('.connection-pill').innerText(), /^\d+ms$/);
  });
});
