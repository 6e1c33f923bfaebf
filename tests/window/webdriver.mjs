// A small W3C WebDriver client for the real window: WebKitWebDriver starts
// the WebDriver test build of the program (build/kawira-arsana-webdriver)
// with its one opt-in argument and drives its main view.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const buildDir = resolve(process.env.KAWIRA_BUILD_DIR ?? 'build');
export const programPath = join(buildDir, 'kawira-arsana-webdriver');
// Starts `programPath` with GLib criticals fatal.
const programUnderTest = fileURLToPath(new URL('./program-under-test.sh', import.meta.url));

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((res, rej) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => res(port));
    });
    server.on('error', rej);
  });
}

/**
 * Starts WebKitWebDriver with a private data folder (local storage) for the program; `env` adds to
 * (or, with undefined values, takes from) the environment the driver and the program get.
 */
export async function startDriver({ dataHome = mkdtempSync(join(tmpdir(), 'kawira-window-')), env = {} } = {}) {
  const port = await freePort();
  const environment = {
    ...process.env,
    KAWIRA_WINDOW_PROGRAM: programPath,
    XDG_DATA_HOME: dataHome,
    XDG_CACHE_HOME: join(dataHome, 'cache'),
    ...env,
  };
  for (const [name, value] of Object.entries(environment)) if (value === undefined) delete environment[name];
  // Its own process group: the program the driver starts joins it, so stopping the group ends
  // a program that outlived its session too, and no window is left for the next file to find.
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], {
    env: environment,
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,
  });
  let stderr = '';
  driver.stderr.on('data', (d) => (stderr += d));
  const base = `http://127.0.0.1:${port}`;
  for (let i = 0; i < 100; i++) {
    try {
      if ((await fetch(`${base}/status`)).ok) break;
    } catch {
      await sleep(100);
    }
  }
  return {
    dataHome,
    base,
    stderr: () => stderr,
    async stop() {
      await stopProcessGroup(driver.pid);
      driver.stderr.destroy();
    },
  };
}

const groupAlive = (pid) => {
  try {
    process.kill(-pid, 0);
    return true;
  } catch {
    return false;
  }
};

/** Ends every process of the group `pid` leads: politely, then after 5 s by force. */
async function stopProcessGroup(pid) {
  for (const [signal, waitMs] of [
    ['SIGTERM', 5000],
    ['SIGKILL', 5000],
  ]) {
    if (!groupAlive(pid)) return;
    try {
      process.kill(-pid, signal);
    } catch {
      return;
    }
    for (let waited = 0; waited < waitMs && groupAlive(pid); waited += 50) await sleep(50);
  }
}

// Longer than the driver's own 30 s script limit, so only a driver that has stopped answering hits
// it: the case then fails with this request named instead of holding the whole suite.
const DRIVER_ANSWER_MS = 60000;

async function command(method, url, body) {
  const response = await fetch(url, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(DRIVER_ANSWER_MS),
  }).catch((error) => {
    throw new Error(`${method} ${url}: ${error.name === 'TimeoutError' ? 'no answer from the driver' : error.message}`);
  });
  const json = await response.json();
  if (!response.ok) throw new Error(`${method} ${url}: ${JSON.stringify(json.value)}`);
  return json.value;
}

/** Opens the program through the driver; resolves once the page has painted. */
export async function openSession(driver) {
  const value = await command('POST', `${driver.base}/session`, {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': { binary: programUnderTest, args: ['--kawira-webdriver'] },
      },
    },
  });
  const url = `${driver.base}/session/${value.sessionId}`;
  await command('POST', `${url}/timeouts`, { script: 30000 });
  const session = {
    url,
    /** Runs `body` (an async function body) in the page; `arguments` are passed. */
    run: (body, args = []) =>
      command('POST', `${url}/execute/async`, {
        script: `const done = arguments[arguments.length - 1];
                 (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
                   .then((v) => done({ ok: true, v }), (e) => done({ ok: false, e: String(e && e.message || e) }));`,
        args,
      }).then((r) => {
        if (!r.ok) throw new Error(r.e);
        return r.v;
      }),
    navigate: (to) => command('POST', `${url}/url`, { url: to }),
    /**
     * Real input through the driver: a click and typed keys on the element `css` names. The click
     * waits until the element holds still: the driver aims at where the element is when it asks, and
     * a dialog still growing in would take the click somewhere beside its button.
     */
    async click(css) {
      await session.run(
        `const rectOf = () => {
           const r = document.querySelector(args[0])?.getBoundingClientRect();
           return r ? [r.x, r.y, r.width, r.height].join() : null;
         };
         const frame = () => new Promise((r) => requestAnimationFrame(r));
         let last = null;
         for (let i = 0; i < 600; i++) {
           await frame();
           const now = rectOf();
           if (now !== null && now === last) return;
           last = now;
         }
         throw new Error((last === null ? 'never found: ' : 'never held still: ') + args[0]);`,
        [css],
      );
      const element = await command('POST', `${url}/element`, { using: 'css selector', value: css });
      await command('POST', `${url}/element/${Object.values(element)[0]}/click`, {});
    },
    async type(css, text, { clear = true } = {}) {
      const element = await command('POST', `${url}/element`, { using: 'css selector', value: css });
      const id = Object.values(element)[0];
      if (clear) await command('POST', `${url}/element/${id}/clear`, {});
      await command('POST', `${url}/element/${id}/value`, { text });
    },
    /** Resolves once `css` matches a visible element (or `gone`: none), within `timeoutMs`. */
    waitFor: (css, { gone = false, timeoutMs = 10000 } = {}) =>
      session.run(
        `for (let i = 0; i < ${Math.ceil(timeoutMs / 50)}; i++) {
           const el = document.querySelector(args[0]);
           const shown = !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
           if (shown !== args[1]) return true;
           await new Promise((r) => setTimeout(r, 50));
         }
         throw new Error('timed out waiting for ' + args[0]);`,
        [css, gone],
      ),
    /** Presses `keys` together (W3C key values, e.g. [keys.control, 'p']) and lets them go again. */
    pressKeys: (pressed) =>
      command('POST', `${url}/actions`, {
        actions: [
          {
            type: 'key',
            id: 'keyboard',
            actions: [
              ...pressed.map((value) => ({ type: 'keyDown', value })),
              ...[...pressed].reverse().map((value) => ({ type: 'keyUp', value })),
            ],
          },
        ],
      }),
    close: () => command('DELETE', url).catch(() => {}),
  };
  await session.run('await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));');
  return session;
}

/** The host bridge as the page uses it: resolves with the result or rejects with the host's message. */
export function host(session, operation, args = {}) {
  return session.run('return await window.kawiraHost.invoke(args[0], args[1]);', [operation, args]);
}

/** W3C key codes for the keys the desk binds. */
export const keys = Object.freeze({
  enter: '\uE007',
  escape: '\uE00C',
  control: '\uE009',
  f1: '\uE031',
  f2: '\uE032',
  f10: '\uE03A',
});

/** xdotool on the test's display; returns what it printed. */
export const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8', timeout: 10000 }).trim();

/** The X window id of the program's main window (throws when there is none). */
export const windowId = () => xdotool('search', '--name', '^Kawira Arsana - Perpustakaan Digital$').split('\n')[0];

/** Clicks the first button of the page whose text includes `label`. */
export const pressButton = (session, label) =>
  session.run('[...document.querySelectorAll("button")].find((b) => b.textContent.includes(args[0])).click();', [
    label,
  ]);

/**
 * Verifies the school `code` with `token` at `apiUrl` through the set-up screen, then signs in with
 * the school's admin account; resolves once the sign-in dialog is gone.
 */
export async function setUpAndSignIn(session, { apiUrl, code, token }) {
  await session.waitFor('input[name=school-code]');
  await session.type('input[name=school-code]', code);
  await session.type('input[name=api-token]', token);
  await pressButton(session, 'Pengaturan Alamat Server API');
  await session.type('input[name=service-address]', apiUrl);
  await pressButton(session, 'Verifikasi Sekolah');
  await session.waitFor('.connection-pill');
  await pressButton(session, 'Isi Akun Admin Sekolah');
  await pressButton(session, 'Buka Sesi Perpustakaan');
  await session.waitFor('input[type=password]', { gone: true });
}

/** Resolves once the program's main window is gone. */
export const untilWindowGone = () =>
  until(() => {
    try {
      windowId();
      return false;
    } catch {
      return true;
    }
  }, 'the window to be gone');

/** Polls `check` for up to 5 s. */
export async function until(check, what) {
  for (let i = 0; i < 50; i++) {
    if (await check()) return;
    await sleep(100);
  }
  assert.fail(`timed out waiting for ${what}`);
}

export { sleep };
