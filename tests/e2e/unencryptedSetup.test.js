// A release build of the page (the one a school's counter PC runs) at the connection set-up,
// given a plain-HTTP address of another computer. The browser stays on this computer: every
// request for another host is caught before it leaves; those for the school's address are
// answered by the local service, as if it ran there, and only once the operator has accepted
// the warning.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, it } from 'node:test';
import { demoSchool, launchBrowser, serveUi, startLocalService, verifyThroughSetup } from './harness.js';

const repoRoot = fileURLToPath(new URL('../../', import.meta.url));
const schoolAddress = 'http://perpus.sekolah.test:8080';

/** Builds the page as a release build (default service on HTTPS elsewhere) into `outDir`. */
function buildReleasePage(outDir) {
  return new Promise((resolve, reject) => {
    const build = spawn(
      'npx',
      ['--no-install', 'vite', 'build', '--logLevel', 'warn', '--outDir', outDir, '--emptyOutDir'],
      {
        cwd: repoRoot,
        env: { ...process.env, KAWIRA_SERVICE_URL: 'https://perpustakaan.kawira.id/api' },
        stdio: ['ignore', 'ignore', 'pipe'],
      },
    );
    let stderr = '';
    build.stderr.on('data', (chunk) => (stderr += chunk));
    build.on('error', reject);
    build.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`release build failed:\n${stderr}`))));
  });
}

const parts = {};
before(async () => {
  parts.outDir = await mkdtemp(join(tmpdir(), 'kawira-release-ui-'));
  [parts.service] = await Promise.all([startLocalService(), buildReleasePage(parts.outDir)]);
  parts.ui = await serveUi(parts.outDir);
  parts.browser = await launchBrowser();
});
after(async () => {
  await parts.browser?.close();
  await parts.ui?.stop();
  await parts.service?.stop();
  if (parts.outDir) await rm(parts.outDir, { recursive: true, force: true });
});

const loopback = (url) => ['127.0.0.1', 'localhost', '[::1]'].includes(new URL(url).hostname);

it('refuses a plain-HTTP address elsewhere until the warning is accepted, then shows the link as unencrypted', async () => {
  const page = await parts.browser.newPage();
  const elsewhere = [];
  let accepted = false;
  await page.route(
    (url) => !loopback(url.href),
    async (route) => {
      const url = route.request().url();
      elsewhere.push({ url, accepted });
      if (!url.startsWith(`${schoolAddress}/`)) return route.abort();
      const response = await route.fetch({ url: url.replace(schoolAddress, parts.service.origin) });
      return route.fulfill({ response });
    },
  );
  await page.goto(parts.ui.url);
  await verifyThroughSetup(page, { apiUrl: schoolAddress, code: demoSchool.code, token: demoSchool.apiToken });

  const dialog = page.locator('.swal2-popup');
  await dialog.waitFor();
  assert.equal(await dialog.locator('.swal2-title').innerText(), 'Koneksi Tidak Terenkripsi');
  assert.match(await dialog.locator('.swal2-html-container').innerText(), /token sesi akan melintasi jaringan sekolah/);
  // Enter takes the focused default: the refusal.
  await page.keyboard.press('Enter');
  await dialog.waitFor({ state: 'detached' });
  assert.deepEqual(elsewhere, []);
  assert.equal(await page.locator('input[name=school-code]').isVisible(), true);

  await page.getByRole('button', { name: 'Verifikasi Sekolah' }).click();
  await dialog.locator('.swal2-title', { hasText: 'Koneksi Tidak Terenkripsi' }).waitFor();
  assert.deepEqual(elsewhere, []);
  accepted = true;
  await dialog.getByRole('button', { name: 'Ya, Tetap Sambungkan' }).click();

  const badge = page.locator('.status-unencrypted');
  await badge.waitFor();
  assert.equal(await badge.innerText(), 'Tidak Terenkripsi');
  assert.equal(await badge.locator('i.fa-lock-open').count(), 1);
  assert.ok(elsewhere.length > 0);
  assert.deepEqual(
    elsewhere.filter((request) => !request.accepted || !request.url.startsWith(`${schoolAddress}/api/`)),
    [],
  );
  await page.close();
});
