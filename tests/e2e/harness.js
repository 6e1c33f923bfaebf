// Shared harness of the browser suite: the real local service on a fresh database, the built
// web app on a loopback static server, and Debian's chromium driven by playwright-core.
// Each flow file starts what it needs in `before` and stops it in `after`.
import { execFileSync, spawn } from 'node:child_process';
import { createReadStream } from 'node:fs';
import { mkdtemp, rm, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { readDemoEnv } from '../../build-settings.js';

export { startServiceDouble } from '../../ui/testing/serviceDouble.js';

const repoRoot = fileURLToPath(new URL('../../', import.meta.url));

export const uiDir = resolve(process.env.KAWIRA_UI_DIR || join(repoRoot, 'build/ui'));
export const serviceBin = resolve(process.env.KAWIRA_SERVICE_BIN || join(repoRoot, 'build/kawira-service'));
export const chromiumBin = process.env.KAWIRA_CHROMIUM || '/usr/bin/chromium';

const demo = readDemoEnv();
/** The demo school and administrator the service seeds with --seed-demo. */
export const demoSchool = Object.freeze({
  code: demo.KAWIRA_DEMO_SCHOOL_CODE,
  name: demo.KAWIRA_DEMO_SCHOOL_NAME,
  apiToken: demo.KAWIRA_DEMO_API_TOKEN,
  login: demo.KAWIRA_DEMO_LOGIN,
  password: demo.KAWIRA_DEMO_PASSWORD,
});

async function temporaryDir(prefix) {
  return mkdtemp(join(tmpdir(), prefix));
}

/**
 * Starts the local service on an ephemeral port: by default with a fresh database seeded with
 * the demo school; `database` names an existing file instead (kept), `args` replaces the seeding
 * option (for example the TLS options).
 */
export async function startLocalService({
  bin = serviceBin,
  startTimeoutMs = 20000,
  database,
  args = ['--seed-demo'],
} = {}) {
  const dataDir = await temporaryDir('kawira-e2e-db-');
  const child = spawn(bin, ['--db', database ?? join(dataDir, 'library.db'), '--listen', '127.0.0.1:0', ...args], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const origin = await new Promise((resolveOrigin, reject) => {
    const timer = setTimeout(() => reject(new Error(`service did not start in time:\n${output}`)), startTimeoutMs);
    const onData = (chunk) => {
      output += chunk;
      const match = output.match(/kawira-service listening on (https?:\/\/127\.0\.0\.1:\d+)/);
      if (match) {
        clearTimeout(timer);
        resolveOrigin(match[1]);
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.on('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`service exited with ${code} before listening:\n${output}`));
    });
  });
  return {
    origin,
    apiUrl: `${origin}/api`,
    dbPath: join(dataDir, 'library.db'),
    // For cases that pause the service (SIGSTOP / SIGCONT) to lose an answer on the way.
    pid: child.pid,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        const exited = new Promise((done) => child.once('exit', done));
        child.kill('SIGTERM');
        await exited;
      }
      await rm(dataDir, { recursive: true, force: true });
    },
  };
}

/**
 * Dates loan `loanId` back as if it had been lent `daysBack` days ago for `loanDays` days. The
 * service lends only on its own day, so a late loan can only be made this way.
 */
export function backdateLoan(service, loanId, daysBack, loanDays = 7) {
  const [id, back, days] = [loanId, daysBack, loanDays].map((value) => {
    if (!Number.isInteger(Number(value))) throw new TypeError(`not a whole number: ${value}`);
    return Number(value);
  });
  execFileSync('sqlite3', [
    '-cmd',
    '.timeout 5000',
    service.dbPath,
    // Counted from the loan's own date, the school's day, which need not be today in UTC; a signed
    // count, so a loan moved back less than its loan days is still due ahead.
    `UPDATE loans SET loan_date = date(loan_date, '-${back} days'), due_date = date(loan_date, '${days - back} days') WHERE id = ${id};`,
  ]);
}

/**
 * Dates the writing of loan `loanId` `seconds` back on the service's clock, so a case can see what
 * the service does once a lending is too old to be undone without waiting for it.
 */
export function ageLoan(service, loanId, seconds) {
  const [id, back] = [loanId, seconds].map((value) => {
    if (!Number.isInteger(Number(value))) throw new TypeError(`not a whole number: ${value}`);
    return Number(value);
  });
  execFileSync('sqlite3', [
    '-cmd',
    '.timeout 5000',
    service.dbPath,
    `UPDATE loans SET created_at = strftime('%Y-%m-%dT%H:%M:%SZ', created_at, '-${back} seconds') WHERE id = ${id};`,
  ]);
}

export const contentTypes = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.svg': 'image/svg+xml',
  '.jpg': 'image/jpeg',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
};

/** Serves `dir` on a loopback port; a path that names no file gets index.html. */
export async function serveUi(dir = uiDir) {
  const root = resolve(dir);
  await stat(join(root, 'index.html'));
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://ui').pathname);
    let file = normalize(join(root, path));
    if (!file.startsWith(root + sep)) file = join(root, 'index.html');
    const found = await stat(file)
      .then((s) => s.isFile())
      .catch(() => false);
    if (!found) file = join(root, 'index.html');
    res.writeHead(200, { 'Content-Type': contentTypes[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(res);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    async stop() {
      server.closeAllConnections();
      await new Promise((done) => server.close(done));
    },
  };
}

const chromiumFlags = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/** Headless chromium with a fresh profile (`args`: further flags); returns { context, newPage(), close() }. */
export async function launchBrowser({ args = [] } = {}) {
  const profileDir = await temporaryDir('kawira-e2e-profile-');
  const context = await chromium.launchPersistentContext(profileDir, {
    executablePath: chromiumBin,
    headless: true,
    args: [...chromiumFlags, ...args],
    // Playwright hides scrollbars in headless mode; the theme styles them, so keep them.
    ignoreDefaultArgs: ['--hide-scrollbars'],
    viewport: { width: 1280, height: 800 },
  });
  return {
    context,
    async newPage() {
      const page = await context.newPage();
      page.on('pageerror', (error) => console.error('page error:', error));
      return page;
    },
    async close() {
      await context.close();
      await rm(profileDir, { recursive: true, force: true });
    },
  };
}

/** Stores local-storage entries for the app's origin, then loads the app afresh. */
export async function openWithStorage(page, appUrl, entries) {
  await page.goto(appUrl);
  await page.evaluate((values) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(values)) localStorage.setItem(key, value);
  }, entries);
  await page.reload();
}

/** Fills the set-up screen (opening the address field) and presses "Verifikasi Sekolah". */
export async function verifyThroughSetup(page, { apiUrl, code, token }) {
  await page.locator('input[name=school-code]').fill(code);
  await page.locator('input[name=api-token]').fill(token);
  await page.getByText('Pengaturan Alamat Server API').click();
  await page.locator('input[name=service-address]').fill(apiUrl);
  await page.getByRole('button', { name: 'Verifikasi Sekolah' }).click();
}

/** Signs in through the sign-in dialog with `login` and `password` and waits until it is gone. */
export async function signInThroughDialog(page, { login, password }) {
  await page.locator('input[name=login]').fill(login);
  await page.locator('input[name=password]').fill(password);
  await page.getByRole('button', { name: 'Buka Sesi Perpustakaan' }).click();
  await page.getByText('Masuk Petugas Pustaka').waitFor({ state: 'detached' });
}

/** Waits until the workspace frame is shown (its connection pill is there from the start). */
export async function waitForWorkspace(page) {
  await page.locator('.connection-pill').waitFor();
}

/** The title and text of the open SweetAlert2 dialog, once one is visible (one titled `title`, when given). */
export async function readDialog(page, title) {
  if (title === undefined) await page.locator('.swal2-popup').waitFor({ state: 'visible' });
  else await page.locator('.swal2-title', { hasText: title }).waitFor();
  return {
    title: await page.locator('.swal2-title').textContent(),
    text: await page.locator('.swal2-html-container').textContent(),
  };
}

/** POSTs a JSON body to the service directly (to learn the texts it answers with). */
export async function postToService(apiUrl, path, body) {
  const response = await fetch(`${apiUrl}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Accept: 'application/json' },
    body: JSON.stringify(body),
  });
  return { status: response.status, body: await response.json() };
}
