// Speed of a stock-take scan on the large school (`--seed-demo large`: 100 000 titles, about
// 25 000 copies in a DDC class) in chromium against the local service on loopback:
//   service - a scan sent straight to the service (the copy recorded, the class's counts read);
//   scan    - in the Stok Opname view, from the scanner's Enter to the copy's row painted;
//   request - the scan request of that round.
// With "window" as second argument the view's rounds run in the real window too (the WebDriver
// build in WebKitGTK, driven by WebKitWebDriver; under tools/with-display.sh), on the same session.
// The sessions are left paused, so the copies keep their statuses; run again on a kept database,
// the same sessions are resumed and only copies not scanned yet are scanned.
// The load average is printed beside the figures. Prints the figures; asserts nothing about them.
// Usage: [tools/with-display.sh] node bench/stocktake/stocktake_bench.mjs [rounds] [window]
//   (KAWIRA_UI_DIR / KAWIRA_SERVICE_BIN as for tests/e2e, KAWIRA_BUILD_DIR as for tests/window;
//   KAWIRA_BENCH_DB=path keeps the seeded database there and reuses it)
import { serviceApi, signedInStorage } from '../../tests/e2e/deskSession.js';
import { launchBrowser, openWithStorage, serveUi } from '../../tests/e2e/harness.js';
import { keys, openSession, startDriver } from '../../tests/window/webdriver.mjs';
import { printSummary } from '../lib/figures.mjs';
import { largeSchool, loadAverage, signInAtLargeSchool, startLargeSchool } from '../lib/largeSchool.mjs';

const rounds = Number(process.argv[2] ?? 200);
const inWindow = process.argv[3] === 'window';
const STOCKTAKES = '/modules/perpustakaan/stocktakes';
const BOOKS = '/modules/perpustakaan/books';
// The service is measured on one class and the view on another, each its own session.
const SERVICE_CLASS = '500';
const VIEW_CLASS = '600';
// The view's first scans load its code and warm the page; they are not counted.
const WARM_UP = 5;

async function check(answer) {
  const { status, body } = await answer;
  if (status >= 300) throw new Error(`${status}: ${JSON.stringify(body)}`);
  return body.data;
}

// The session of the class not finished yet, else none; with the copies scanned in it.
async function unfinishedSession(api, ddcClass) {
  const open = (await check(api('GET', STOCKTAKES))).find((s) => s.scope === 'class' && s.scope_value === ddcClass);
  if (!open) return { id: null, scanned: new Set() };
  const shown = await check(api('GET', `${STOCKTAKES}/${open.id}`));
  return { id: open.id, scanned: new Set(shown.scans.map((copy) => copy.barcode)) };
}

// `count` copies of the class on the shelf that are not in `scanned`.
async function copiesToScan(api, ddcClass, scanned, count) {
  const barcodes = [];
  for (let page = 1; barcodes.length < count; page += 1) {
    const titles = await check(api('GET', `${BOOKS}?ddc_class=${ddcClass}&per_page=100&page=${page}`));
    if (titles.length === 0) break;
    for (const title of titles) {
      for (const copy of await check(api('GET', `${BOOKS}/${title.id}/copies`))) {
        if (copy.status === 'available' && !scanned.has(copy.barcode)) barcodes.push(copy.barcode);
      }
    }
  }
  return barcodes.slice(0, count);
}

// In the page: from the next Enter in the scan field to the first paint after the row of
// `barcode` is in the document, with the duration of the scan request.
function armTimer(number) {
  performance.clearResourceTimings();
  window.stocktakeBenchTiming = new Promise((resolve) => {
    let pressed = null;
    const onKey = (event) => {
      if (event.key !== 'Enter') return;
      pressed = performance.now();
      window.removeEventListener('keydown', onKey, { capture: true });
    };
    window.addEventListener('keydown', onKey, { capture: true });
    const finish = () => {
      const request = performance.getEntriesByType('resource').find((e) => /\/stocktakes\/\d+\/scans$/.test(e.name));
      resolve({ total: performance.now() - pressed, network: request ? request.duration : 0 });
    };
    const observer = new MutationObserver(() => {
      if (pressed === null || !document.querySelector(`.stocktake-row[data-barcode="${number}"]`)) return;
      observer.disconnect();
      requestAnimationFrame(() => setTimeout(finish));
    });
    observer.observe(document.body, { childList: true, subtree: true });
  });
}

// In the page: the ribbon's stock-take command.
function openStocktake() {
  [...document.querySelectorAll('.ribbon-tab')].find((b) => b.textContent.includes('KATALOG BUKU')).click();
  return new Promise((resolve) =>
    requestAnimationFrame(() => {
      [...document.querySelectorAll('.ribbon-commands button')]
        .find((b) => b.textContent.includes('Stok Opname'))
        .click();
      resolve();
    }),
  );
}

// The view's rounds with one engine: opens the view, starts the class or resumes its session,
// scans each copy and pauses again; the first WARM_UP scans are not counted.
async function viewRounds(engine, sessionId, barcodes) {
  await engine.run(`await (${openStocktake})();`);
  await engine.waitFor('.stocktake-start');
  if (sessionId === null) {
    // The classes arrive after the view shows; a class chosen before then is not taken.
    await engine.run(
      `while (!document.querySelector(\`select[name=stocktake-scope-value] option[value="\${args[0]}"]\`))
         await new Promise((r) => setTimeout(r, 10));`,
      VIEW_CLASS,
    );
    await engine.run(
      `const select = document.querySelector('select[name=stocktake-scope-value]');
       select.value = args[0];
       select.dispatchEvent(new Event('change'));`,
      VIEW_CLASS,
    );
    await engine.click('.stocktake-begin');
  } else {
    await engine.waitFor(`.stocktake-session[data-session="${sessionId}"] .stocktake-resume`);
    await engine.click(`.stocktake-session[data-session="${sessionId}"] .stocktake-resume`);
  }
  await engine.waitFor('.stocktake-scanning');
  const field = 'input[name=stocktake-code]';
  const times = [];
  for (const barcode of barcodes) {
    await engine.type(field, barcode);
    await engine.run(`(${armTimer})(args[0]);`, barcode);
    await engine.enter(field);
    times.push(await engine.run('return await window.stocktakeBenchTiming;'));
    await engine.run(
      `while (document.querySelector('input[name=stocktake-code]').value !== '')
         await new Promise((r) => setTimeout(r, 5));`,
    );
  }
  await engine.click('.stocktake-pause');
  await engine.waitFor('.stocktake-start');
  return times.slice(WARM_UP);
}

function report(title, times) {
  printSummary(
    title,
    times.map((t) => t.total),
    52,
  );
  printSummary(
    '  of which the scan request',
    times.map((t) => t.network),
    52,
  );
}

const service = await startLargeSchool();
let ui;
let browser;
let driver;
let windowSession;
try {
  const session = await signInAtLargeSchool(service);
  const api = serviceApi(service.apiUrl, session);

  // Straight to the service.
  const direct = await unfinishedSession(api, SERVICE_CLASS);
  const directCopies = await copiesToScan(api, SERVICE_CLASS, direct.scanned, rounds);
  let directId = direct.id;
  if (directId === null) {
    const key = `bench-stocktake-${process.pid}-${Date.now()}`;
    directId = (await check(api('POST', STOCKTAKES, { scope: 'class', scope_value: SERVICE_CLASS, request_key: key })))
      .id;
  } else {
    await check(api('POST', `${STOCKTAKES}/${directId}/resume`, {}));
  }
  const serviceTimes = [];
  let expected = 0;
  for (const barcode of directCopies) {
    const started = performance.now();
    const answer = await check(api('POST', `${STOCKTAKES}/${directId}/scans`, { code: barcode }));
    serviceTimes.push(performance.now() - started);
    expected = answer.stocktake.expected_copies;
  }
  await check(api('POST', `${STOCKTAKES}/${directId}/pause`, {}));
  const serviceLoad = await loadAverage();

  // In the view: chromium, then the real window on the same session.
  const storage = {
    ...signedInStorage(service.apiUrl, session),
    kawira_school_code: largeSchool.code,
    kawira_school_name: largeSchool.name,
  };
  const viewed = await unfinishedSession(api, VIEW_CLASS);
  const perEngine = rounds + WARM_UP;
  const viewCopies = await copiesToScan(api, VIEW_CLASS, viewed.scanned, perEngine * (inWindow ? 2 : 1));
  ui = await serveUi();
  browser = await launchBrowser();
  const page = await browser.newPage();
  await openWithStorage(page, ui.url, storage);
  await page.locator('.circulation-desk input[name=memberCode]').waitFor();
  const chromiumTimes = await viewRounds(
    {
      run: (body, arg) => page.evaluate(`(async (...args) => { ${body} })(${JSON.stringify(arg ?? null)})`),
      waitFor: (css) => page.locator(css).first().waitFor(),
      click: (css) => page.locator(css).click(),
      type: (css, text) => page.locator(css).fill(text),
      enter: (css) => page.locator(css).press('Enter'),
    },
    viewed.id,
    viewCopies.slice(0, perEngine),
  );
  const chromiumLoad = await loadAverage();

  let windowTimes = null;
  let windowLoad = '';
  if (inWindow) {
    const { id } = await unfinishedSession(api, VIEW_CLASS);
    driver = await startDriver();
    windowSession = await openSession(driver);
    await windowSession.run(
      'localStorage.clear(); for (const [k, v] of Object.entries(args[0])) localStorage.setItem(k, v);',
      [storage],
    );
    await windowSession.navigate('kawira://localhost/');
    await windowSession.waitFor('.circulation-desk input[name=memberCode]');
    windowTimes = await viewRounds(
      {
        run: (body, arg) => windowSession.run(body, [arg]),
        waitFor: (css) => windowSession.waitFor(css),
        click: (css) => windowSession.click(css),
        type: (css, text) => windowSession.type(css, text),
        enter: (css) => windowSession.type(css, keys.enter, { clear: false }),
      },
      id,
      viewCopies.slice(perEngine),
    );
    windowLoad = await loadAverage();
  }

  console.log(`stock-take scan, large school, class ${SERVICE_CLASS} (${expected} copies on the shelf)`);
  printSummary(`service: scan request  (load ${serviceLoad})`, serviceTimes, 52);
  report(`chromium: Enter -> row painted  (load ${chromiumLoad})`, chromiumTimes);
  if (windowTimes) report(`real window: Enter -> row painted  (load ${windowLoad})`, windowTimes);
} finally {
  await windowSession?.close();
  await driver?.stop();
  await browser?.close();
  await ui?.stop();
  await service.stop();
}
