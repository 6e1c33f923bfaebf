// The real window: WebKitGTK showing the embedded app, driven by WebKitWebDriver
// on a virtual display with openbox (tools/with-display.sh).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { startDriver, openSession, host, sleep, xdotool, windowId, until, untilWindowGone } from './webdriver.mjs';

let driver;
let session;
before(async () => {
  driver = await startDriver();
  session = await openSession(driver);
});
after(async () => {
  await session?.close();
  await driver?.stop();
});

test('the page comes from the embedded table on the private origin', async () => {
  const page = await session.run(
    'return { origin: location.origin, title: document.title, app: !!document.getElementById("app"), label: window.kawiraHost.windowLabel };',
  );
  assert.deepEqual(page, { origin: 'kawira://localhost', title: 'kawira-arsana', app: true, label: 'main' });
  // The app mounted, so its script module was served with a JavaScript type.
  assert.ok(await session.run('return document.getElementById("app").children.length > 0;'));
  await session.navigate('kawira://localhost/members');
  const deep = await session.run('return { path: location.pathname, app: !!document.getElementById("app") };');
  assert.deepEqual(deep, { path: '/members', app: true });
  await session.navigate('kawira://localhost/');
});

test('the page cannot be replaced as the host bridge or navigate away', async () => {
  const replaced = await session.run(
    'try { window.kawiraHost = null; } catch {} return typeof window.kawiraHost.invoke;',
  );
  assert.equal(replaced, 'function');
  await session.run('location.href = "http://127.0.0.1:9/"; await new Promise((r) => setTimeout(r, 300));');
  assert.equal(await session.run('return location.origin;'), 'kawira://localhost');
});

test('opens at 1280 x 820, centred, and cannot be made smaller than 1024 x 650', async () => {
  assert.deepEqual(await host(session, 'inner_size'), { width: 1280, height: 820 });
  const [position, size] = [await host(session, 'outer_position'), await host(session, 'outer_size')];
  const screen = await session.run('return { width: screen.width, height: screen.height };');
  assert.ok(Math.abs(position.x - (screen.width - size.width) / 2) <= 12, JSON.stringify({ position, size }));
  assert.ok(Math.abs(position.y - (screen.height - size.height) / 2) <= 40, JSON.stringify({ position, size }));
  xdotool('windowsize', windowId(), '600', '400');
  await sleep(500);
  const shrunk = await host(session, 'inner_size');
  assert.ok(shrunk.width >= 1024 && shrunk.height >= 650, JSON.stringify(shrunk));
  xdotool('windowsize', windowId(), '1290', '830');
});

test('refused operations reject and change nothing', async () => {
  const before = await host(session, 'inner_size');
  await assert.rejects(host(session, 'set_size', { width: 1100, height: 700 }), /window\.set_size not allowed/);
  await assert.rejects(host(session, 'set_title', { title: 'x' }), /window\.set_title not allowed/);
  await assert.rejects(host(session, 'minimize', { label: 'other' }), /window not found: other/);
  assert.deepEqual(await host(session, 'inner_size'), before);
  assert.equal(await host(session, 'title'), 'Kawira Arsana - Perpustakaan Digital');
});

test('minimise and toggle maximise through the window module change the real window', async () => {
  // The window module is the app's own chunk, named in its script module or in a chunk that names.
  const call = (method) =>
    session.run(
      `const entry = document.querySelector('script[type=module]').src;
       const entryText = await (await fetch(entry)).text();
       const named = [entryText];
       for (const chunk of new Set(entryText.match(/[A-Za-z]+-[A-Za-z0-9_-]{8}\\.js/g))) {
         named.push(await (await fetch('/assets/' + chunk)).text());
       }
       const name = named.join('').match(/window-[A-Za-z0-9_-]{8}\\.js/)[0];
       const { getCurrentWindow } = await import('/assets/' + name);
       return await getCurrentWindow()[args[0]]();`,
      [method],
    );
  await call('toggleMaximize');
  await until(() => host(session, 'is_maximized'), 'maximised');
  assert.match(xdotool('getwindowgeometry', windowId()), /Geometry: 1[56]\d\dx/);
  await call('toggleMaximize');
  await until(async () => !(await host(session, 'is_maximized')), 'restored');
  // The state changes before the window's new size reaches the web view.
  let size;
  await until(async () => {
    size = await host(session, 'inner_size');
    return size.width === 1280 && size.height === 820;
  }, 'the size before maximising').catch(() => assert.deepEqual(size, { width: 1280, height: 820 }));

  await call('minimize');
  await until(() => host(session, 'is_minimized'), 'minimised');
  assert.match(execFileSync('xprop', ['-id', windowId(), '_NET_WM_STATE'], { encoding: 'utf8' }), /HIDDEN/);
  xdotool('windowactivate', '--sync', windowId());
  await until(async () => !(await host(session, 'is_minimized')), 'shown again');
});

test('a press on a drag region moves the window, a press on a button inside it does not', async () => {
  await session.run(`
    const bar = document.createElement('div');
    bar.id = 'test-drag-bar';
    bar.setAttribute('data-kawira-drag-region', '');
    bar.style.cssText = 'position:fixed;left:300px;top:300px;width:400px;height:60px;background:#123;z-index:99999';
    const button = document.createElement('button');
    button.textContent = 'x';
    button.style.cssText = 'position:absolute;left:300px;top:10px;width:60px;height:40px';
    bar.appendChild(button);
    document.body.appendChild(bar);
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));`);
  const start = await host(session, 'outer_position');
  const id = windowId();
  const geometry = xdotool('getwindowgeometry', id);
  const [, wx, wy] = geometry.match(/Position: (\d+),(\d+)/).map(Number);
  // On the button: no move.
  xdotool('mousemove', String(wx + 300 + 330), String(wy + 300 + 30), 'mousedown', '1');
  xdotool('mousemove', String(wx + 300 + 380), String(wy + 300 + 80));
  xdotool('mouseup', '1');
  await sleep(400);
  assert.deepEqual(await host(session, 'outer_position'), start);
  // On the bare bar: the window follows the pointer.
  xdotool('mousemove', String(wx + 300 + 100), String(wy + 300 + 30), 'mousedown', '1');
  await sleep(300);
  for (const step of [20, 40, 60, 80]) {
    xdotool('mousemove', String(wx + 300 + 100 + step), String(wy + 300 + 30 + step));
    await sleep(60);
  }
  xdotool('mouseup', '1');
  await until(async () => {
    const now = await host(session, 'outer_position');
    return now.x !== start.x || now.y !== start.y;
  }, 'the window to move');
  await session.run('document.getElementById("test-drag-bar").remove();');
});

test('local storage survives a restart of the program', async () => {
  await session.run('localStorage.setItem("kawira_window_test", "tetap");');
  await session.close();
  session = await openSession(driver);
  assert.equal(await session.run('return localStorage.getItem("kawira_window_test");'), 'tetap');
});

test('two close requests back to back end the program cleanly', async () => {
  // Sent after the script has answered, so the window may end before the driver reads an answer.
  await session.run(
    'setTimeout(() => { window.kawiraHost.invoke("close", {}).catch(() => {}); window.kawiraHost.invoke("close", {}).catch(() => {}); }, 0);',
  );
  await untilWindowGone();
  session = null;
  assert.doesNotMatch(driver.stderr(), /CRITICAL|Trace\/breakpoint|Segmentation/);
});
