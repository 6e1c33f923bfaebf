// A real installation's operations seen from the browser: a school and an operator made with
// `kawira-service admin` sign in through the app, and the app reaches a service that serves
// HTTPS with a certificate made for the test.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, it } from 'node:test';
import {
  demoSchool,
  readDialog,
  serviceBin,
  signInThroughDialog,
  startLocalService,
  verifyThroughSetup,
  waitForWorkspace,
} from './harness.js';
import { browserSuite } from './browserSuite.js';

function admin(database, command, input = '') {
  const run = spawnSync(serviceBin, ['admin', '--db', database, ...command], { input, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.trim();
}

/** Verifies the school through the set-up screen, then signs in through the sign-in dialog. */
async function setUpAndSignIn(page, appUrl, { apiUrl, code, token, schoolName, login, password }) {
  await page.goto(appUrl);
  await verifyThroughSetup(page, { apiUrl, code, token });
  assert.deepEqual(await readDialog(page), {
    title: 'Sekolah Terverifikasi!',
    text: `Berhasil terhubung ke ${schoolName}.`,
  });
  await waitForWorkspace(page);
  await page.locator('.swal2-popup').waitFor({ state: 'detached' });
  await signInThroughDialog(page, { login, password });
  assert.ok(await page.evaluate(() => localStorage.getItem('kawira_auth_token')));
}

describe('a school and an operator made from the command line', () => {
  let dir;
  let token;
  const suite = browserSuite({ startService: madeFromCommandLine });

  async function madeFromCommandLine() {
    dir = await mkdtemp(join(tmpdir(), 'kawira-e2e-admin-'));
    const database = join(dir, 'library.db');
    token = admin(database, ['add-school', '--code', 'SMPBARU', '--name', 'SMP Negeri 9 Baru']);
    admin(
      database,
      ['add-operator', '--school', 'SMPBARU', '--name', 'Bu Sari', '--email', 'sari@smpbaru.sch.id'],
      'sandi-sari-2026\n',
    );
    return startLocalService({ database, args: [] });
  }
  after(async () => {
    await rm(dir, { recursive: true, force: true });
  });

  it('sign in through the app', async () => {
    const page = await suite.browser.newPage();
    await setUpAndSignIn(page, suite.ui.url, {
      apiUrl: suite.service.apiUrl,
      code: 'SMPBARU',
      token,
      schoolName: 'SMP Negeri 9 Baru',
      login: 'sari@smpbaru.sch.id',
      password: 'sandi-sari-2026',
    });
  });
});

describe('the service over HTTPS', () => {
  let dir;
  let digest;
  const suite = browserSuite({
    startService: servingHttps,
    browserArgs: () => [`--ignore-certificate-errors-spki-list=${digest}`],
  });

  async function servingHttps() {
    dir = await mkdtemp(join(tmpdir(), 'kawira-e2e-tls-'));
    const cert = join(dir, 'cert.pem');
    const key = join(dir, 'key.pem');
    execFileSync(
      'openssl',
      [
        'req',
        '-x509',
        '-newkey',
        'ec',
        '-pkeyopt',
        'ec_paramgen_curve:prime256v1',
        '-nodes',
        '-days',
        '1',
        '-subj',
        '/CN=127.0.0.1',
        '-addext',
        'subjectAltName=IP:127.0.0.1',
        '-keyout',
        key,
        '-out',
        cert,
      ],
      { stdio: 'ignore' },
    );
    // The browser trusts exactly this key (its SPKI digest), not every certificate.
    const publicKey = execFileSync('openssl', ['x509', '-in', cert, '-pubkey', '-noout']);
    const spki = execFileSync('openssl', ['pkey', '-pubin', '-outform', 'der'], { input: publicKey });
    digest = execFileSync('openssl', ['dgst', '-sha256', '-binary'], { input: spki }).toString('base64');
    const service = await startLocalService({ args: ['--seed-demo', '--tls-cert', cert, '--tls-key', key] });
    assert.match(service.origin, /^https:/);
    assert.match(await readFile(cert, 'utf8'), /BEGIN CERTIFICATE/);
    return service;
  }
  after(async () => {
    await rm(dir, { recursive: true, force: true });
  });

  it('the app verifies the school and signs in over https', async () => {
    const page = await suite.browser.newPage();
    await setUpAndSignIn(page, suite.ui.url, {
      apiUrl: suite.service.apiUrl,
      code: demoSchool.code,
      token: demoSchool.apiToken,
      schoolName: demoSchool.name,
      login: demoSchool.login,
      password: demoSchool.password,
    });
    assert.equal(await page.evaluate(() => localStorage.getItem('kawira_api_url')), suite.service.apiUrl);
  });
});
