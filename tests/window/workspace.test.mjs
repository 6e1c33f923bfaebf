// The workspace in the real window against the real local service: set-up,
// sign-in (CORS from kawira://localhost), and the title bar's window buttons
// and drag region.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startDriver,
  openSession,
  host,
  setUpAndSignIn,
  sleep,
  xdotool,
  windowId,
  until,
  untilWindowGone,
} from './webdriver.mjs';
import { startLocalService, demoSchool } from '../e2e/harness.js';

let service;
let driver;
let session;
let signingIn = null;
// The file's one program signs in once; a case run alone signs in itself.
const signedIn = () => {
  signingIn ??= setUpAndSignIn(session, { apiUrl: service.apiUrl, code: demoSchool.code, token: demoSchool.apiToken });
  return signingIn;
};
before(async () => {
  service = await startLocalService();
  driver = await startDriver();
  session = await openSession(driver);
});
after(async () => {
  await session?.close();
  await driver?.stop();
  await service?.stop();
});

test('set-up and sign-in reach the local service from the private origin', async () => {
  await signedIn();
  const stored = await session.run(
    'return { token: !!localStorage.getItem("kawira_auth_token"), url: localStorage.getItem("kawira_api_url") };',
  );
  // The session token is kept by the host, not in the page's local storage.
  assert.deepEqual(stored, { token: false, url: service.apiUrl });
});

test('the title bar buttons maximise, restore and minimise the window', async () => {
  await signedIn();
  await session.waitFor('.swal2-container', { gone: true });
  await session.click('.window-maximize');
  await until(() => host(session, 'is_maximized'), 'maximised');
  await session.click('.window-maximize');
  await until(async () => !(await host(session, 'is_maximized')), 'restored');
  await session.click('.window-minimize');
  await until(() => host(session, 'is_minimized'), 'minimised');
  xdotool('windowactivate', '--sync', windowId());
  await until(async () => !(await host(session, 'is_minimized')), 'shown again');
});

// The clock and the connection ping rest while the page is hidden; the engine must tell the
// page so when the window is minimised, and again when it is shown.
test('a minimised window hides the page, and the clock runs again once it is shown', async () => {
  await signedIn();
  await session.waitFor('.swal2-container', { gone: true });
  const visibility = () => session.run('return document.visibilityState;');
  await session.click('.window-minimize');
  await until(async () => (await visibility()) === 'hidden', 'the page to be hidden');
  xdotool('windowactivate', '--sync', windowId());
  await until(async () => (await visibility()) === 'visible', 'the page to be shown');
  await session.run(
    `const shown = document.querySelector('.status-clock').textContent;
     while (document.querySelector('.status-clock').textContent === shown) await new Promise((r) => setTimeout(r, 50));`,
  );
});

test('a press on the bare title bar moves the window, a press on its quick buttons does not', async () => {
  await signedIn();
  await session.waitFor('.swal2-container', { gone: true });
  const start = await host(session, 'outer_position');
  const [, wx, wy] = xdotool('getwindowgeometry', windowId())
    .match(/Position: (\d+),(\d+)/)
    .map(Number);
  const quick = await session.run(
    'const r = document.querySelector(".quick-refresh").getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2 };',
  );
  const drag = (x, y) => {
    xdotool('mousemove', String(wx + x), String(wy + y), 'mousedown', '1');
    for (const step of [20, 40, 60]) xdotool('mousemove', String(wx + x + step), String(wy + y + step));
    xdotool('mouseup', '1');
  };
  drag(Math.round(quick.x), Math.round(quick.y));
  await sleep(400);
  assert.deepEqual(await host(session, 'outer_position'), start);
  // The centre of the bar lets presses through to the bar itself.
  drag(640, 16);
  await until(async () => {
    const now = await host(session, 'outer_position');
    return now.x !== start.x || now.y !== start.y;
  }, 'the window to move');
});

test('the close button ends the program', async () => {
  await signedIn();
  await session.waitFor('.swal2-container', { gone: true });
  await session.click('.window-close').catch(() => {});
  await untilWindowGone();
  session = null;
});
