// Speed of a title's copies view on the large school (`--seed-demo large`: 100 000 titles,
// 1 000 000 loans) in chromium against the local service on loopback:
//   open    - from the press on "Lihat Eksemplar" to the view's copy rows painted;
//   request - the copies request of that opening (every copy with its loans);
//   service - the same request sent straight to the service, for the titles of the first pages.
// The load average is printed beside the figures. Prints the figures; asserts nothing about them.
// Usage: node bench/catalog/copies_bench.mjs [rounds]   (KAWIRA_UI_DIR / KAWIRA_SERVICE_BIN as
//   for tests/e2e; KAWIRA_BENCH_DB=path keeps the seeded database there and reuses it)
import { frontCatalogue, nextListAnswer, openCatalogue, waitForRows } from '../../tests/e2e/catalogSession.js';
import { serviceApi, signedInStorage } from '../../tests/e2e/deskSession.js';
import { launchBrowser, openWithStorage, serveUi } from '../../tests/e2e/harness.js';
import { printSummary } from '../lib/figures.mjs';
import { largeSchool, loadAverage, signInAtLargeSchool, startLargeSchool } from '../lib/largeSchool.mjs';

const rounds = Number(process.argv[2] ?? 30);

// In the page: from the next press on a row's copies button to the first paint after the
// view's rows are in the document, with the duration of the copies request.
async function armTimer(page) {
  await page.evaluate(() => {
    performance.clearResourceTimings();
    window.copiesBenchTiming = new Promise((resolve) => {
      let pressed = null;
      const onClick = () => {
        pressed = performance.now();
        window.removeEventListener('click', onClick, { capture: true });
      };
      window.addEventListener('click', onClick, { capture: true });
      const finish = () => {
        const request = performance.getEntriesByType('resource').find((e) => /\/books\/\d+\/copies$/.test(e.name));
        resolve({ total: performance.now() - pressed, network: request ? request.duration : 0 });
      };
      const observer = new MutationObserver(() => {
        if (
          pressed === null ||
          !document.querySelector('.book-copies .copy-row, .book-copies .copies-status:not(:has(.fa-spin))')
        )
          return;
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(finish));
      });
      observer.observe(document.body, { childList: true, subtree: true });
    });
  });
}

const service = await startLargeSchool();
let ui;
let browser;
try {
  const session = await signInAtLargeSchool(service);
  const api = serviceApi(service.apiUrl, session);

  // Straight to the service: the titles of the first pages of the catalogue.
  const titles = [];
  for (let page = 1; titles.length < rounds; page += 1) {
    titles.push(...(await api('GET', `/modules/perpustakaan/books?page=${page}&per_page=15`)).body.data);
  }
  const serviceTimes = [];
  let mostLoans = 0;
  let mostCopies = 0;
  for (const title of titles.slice(0, rounds)) {
    const started = performance.now();
    const answer = await api('GET', `/modules/perpustakaan/books/${title.id}/copies`);
    serviceTimes.push(performance.now() - started);
    mostCopies = Math.max(mostCopies, answer.body.data.length);
    mostLoans = Math.max(mostLoans, ...answer.body.data.map((copy) => copy.loans.length));
  }
  const serviceLoad = await loadAverage();

  ui = await serveUi();
  browser = await launchBrowser();
  const page = await browser.newPage();
  await openWithStorage(page, ui.url, {
    ...signedInStorage(service.apiUrl, session),
    kawira_school_code: largeSchool.code,
    kawira_school_name: largeSchool.name,
  });
  await page.locator('.circulation-desk input[name=memberCode]').waitFor();
  await openCatalogue(page);
  const catalogue = frontCatalogue(page);
  const openTimes = [];
  for (let round = 0; round <= rounds; round += 1) {
    const row = round % 15;
    if (round > 0 && row === 0) {
      const answered = nextListAnswer(page);
      await catalogue.getByRole('button', { name: 'Selanjutnya', exact: true }).click();
      await answered;
      await waitForRows(page);
    }
    await armTimer(page);
    await catalogue.locator('.book-row').nth(row).getByLabel('Lihat Eksemplar').click();
    openTimes.push(await page.evaluate(() => window.copiesBenchTiming));
    await page.locator('.book-copies .close-copies').click();
    await page.locator('.book-copies').waitFor({ state: 'detached' });
  }
  // The first opening loads the view's code; it is not counted.
  openTimes.shift();

  console.log(
    `copies view, large school, ${rounds} titles (at most ${mostCopies} copies, ${mostLoans} loans of one copy)`,
  );
  printSummary(`service: copies request  (load ${serviceLoad})`, serviceTimes, 52);
  const browserLoad = await loadAverage();
  printSummary(
    `chromium: press -> rows painted  (load ${browserLoad})`,
    openTimes.map((t) => t.total),
    52,
  );
  printSummary(
    '  of which the copies request',
    openTimes.map((t) => t.network),
    52,
  );
} finally {
  await browser?.close();
  await ui?.stop();
  await service.stop();
}
