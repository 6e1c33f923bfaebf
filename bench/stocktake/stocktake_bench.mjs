// Speed of a stock-take scan on the large school (`--seed-demo large`: 100 000 titles, about
// 25 000 copies in a DDC class) in chromium against the local service on loopback:
//   service - a scan sent straight to the service (the copy recorded, the class's counts read);
//   scan    - in the Stok Opname view, from the scanner's Enter to the copy's row painted;
//   request - the scan request of that round.
// The sessions are left paused, so the copies keep their statuses; run again on a kept database,
// the same sessions are resumed and only copies not scanned yet are scanned.
// The load average is printed beside the figures. Prints the figures; asserts nothing about them.
// Usage: node bench/stocktake/stocktake_bench.mjs [rounds]   (KAWIRA_UI_DIR / KAWIRA_SERVICE_BIN
//   as for tests/e2e; KAWIRA_BENCH_DB=path keeps the seeded database there and reuses it)
import { serviceApi, signedInStorage } from '../../tests/e2e/deskSession.js';
import { launchBrowser, openWithStorage, serveUi } from '../../tests/e2e/harness.js';
import { ribbonCommand } from '../../tests/e2e/workViews.js';
import { printSummary } from '../lib/figures.mjs';
import { largeSchool, loadAverage, signInAtLargeSchool, startLargeSchool } from '../lib/largeSchool.mjs';

const rounds = Number(process.argv[2] ?? 200);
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
async function armTimer(page, barcode) {
  await page.evaluate((number) => {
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
  }, barcode);
}

const service = await startLargeSchool();
let ui;
let browser;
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

  // In the view.
  const viewed = await unfinishedSession(api, VIEW_CLASS);
  const viewCopies = await copiesToScan(api, VIEW_CLASS, viewed.scanned, rounds + WARM_UP);
  ui = await serveUi();
  browser = await launchBrowser();
  const page = await browser.newPage();
  await openWithStorage(page, ui.url, {
    ...signedInStorage(service.apiUrl, session),
    kawira_school_code: largeSchool.code,
    kawira_school_name: largeSchool.name,
  });
  await page.locator('.circulation-desk input[name=memberCode]').waitFor();
  await ribbonCommand(page, 'KATALOG BUKU', 'Stok Opname');
  await page.locator('.stocktake-start').waitFor();
  if (viewed.id === null) {
    await page.locator('select[name=stocktake-scope-value]').selectOption(VIEW_CLASS);
    await page.locator('.stocktake-begin').click();
  } else {
    await page.locator(`.stocktake-session[data-session="${viewed.id}"] .stocktake-resume`).click();
  }
  await page.locator('.stocktake-scanning').waitFor();
  const field = page.locator('input[name=stocktake-code]');
  const scanTimes = [];
  for (const barcode of viewCopies) {
    await field.fill(barcode);
    await armTimer(page, barcode);
    await field.press('Enter');
    scanTimes.push(await page.evaluate(() => window.stocktakeBenchTiming));
    await page.waitForFunction(() => document.querySelector('input[name=stocktake-code]').value === '');
  }
  scanTimes.splice(0, WARM_UP);
  await page.locator('.stocktake-pause').click();
  await page.locator('.stocktake-start').waitFor();

  console.log(`stock-take scan, large school, class ${SERVICE_CLASS} (${expected} copies on the shelf)`);
  printSummary(`service: scan request  (load ${serviceLoad})`, serviceTimes, 52);
  const browserLoad = await loadAverage();
  printSummary(
    `chromium: Enter -> row painted  (load ${browserLoad})`,
    scanTimes.map((t) => t.total),
    52,
  );
  printSummary(
    '  of which the scan request',
    scanTimes.map((t) => t.network),
    52,
  );
} finally {
  await browser?.close();
  await ui?.stop();
  await service.stop();
}
