import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { openWithStorage, readDialog, startServiceDouble, verifyThroughSetup, waitForWorkspace } from './harness.js';
import { browserSuite } from './browserSuite.js';

// Answers the real service never gives come from a scripted double on loopback.
describe('start-up and set-up against unusual services', () => {
  const suite = browserSuite({ startService: null });
  let fake;
  let silent;

  before(async () => {
    fake = await startServiceDouble({
      'POST /api/perpustakaan/desktop/verify-school': () => ({
        body: { data: { school_id: 5, school_name: '<img src=x onerror="window.__pwned=1">SMP "Uji"' } },
      }),
      'POST /api/perpustakaan/desktop/ping': () => ({ body: { data: {} } }),
    });
    silent = await startServiceDouble({ 'POST /api/perpustakaan/desktop/verify-school': 'hang' });
  });
  after(async () => {
    await fake?.stop();
    await silent?.stop();
  });

  it('an unreachable service at start still opens the workspace, with the connection lost', async () => {
    const page = await suite.browser.newPage();
    await openWithStorage(page, suite.ui.url, {
      kawira_api_url: 'http://127.0.0.1:9/api',
      kawira_school_code: 'SMPN3WANGKARA',
      kawira_api_token: 'tok',
    });
    await waitForWorkspace(page);
    assert.equal(await page.locator('.connection-pill').innerText(), 'Offline');
    await page.getByText('Masuk Petugas Pustaka').waitFor();
    await page.close();
  });

  it('an unreachable address at set-up shows the browser\'s "Network Error"', async () => {
    const page = await suite.browser.newPage();
    await openWithStorage(page, suite.ui.url, {});
    await verifyThroughSetup(page, { apiUrl: 'http://127.0.0.1:9', code: 'SMPN3WANGKARA', token: 'tok' });
    assert.deepEqual(await readDialog(page), { title: 'Verifikasi Gagal', text: 'Network Error' });
    await page.close();
  });

  it('a service that never answers ends the verification after 15 s with the time-out text', async () => {
    const page = await suite.browser.newPage();
    await openWithStorage(page, suite.ui.url, {});
    await verifyThroughSetup(page, { apiUrl: silent.baseUrl, code: 'SMPN3WANGKARA', token: 'tok' });
    await page.locator('.swal2-popup').waitFor({ state: 'visible', timeout: 20000 });
    assert.deepEqual(await readDialog(page), { title: 'Verifikasi Gagal', text: 'timeout of 15000ms exceeded' });
    await page.close();
  });

  it('a school name with markup is shown as text', async () => {
    const page = await suite.browser.newPage();
    await openWithStorage(page, suite.ui.url, {});
    await verifyThroughSetup(page, { apiUrl: fake.baseUrl, code: 'SMPN3WANGKARA', token: 'tok' });
    const dialog = await readDialog(page);
    assert.equal(dialog.text, 'Berhasil terhubung ke <img src=x onerror="window.__pwned=1">SMP "Uji".');
    assert.equal(await page.locator('.swal2-html-container img').count(), 0);
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    await page.close();
  });
});
