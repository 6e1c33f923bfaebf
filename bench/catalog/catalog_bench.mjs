// Speed of the book catalogue in the browser against the local service on loopback:
//   search - from the search debounce firing (the list request leaving) to the new rows painted;
//   pager  - from a press on "Selanjutnya" / "Sebelumnya" to the next page painted.
// Prints the figures; asserts nothing about them.
// Usage: node bench/catalog/catalog_bench.mjs [rounds]   (KAWIRA_UI_DIR / KAWIRA_SERVICE_BIN as for tests/e2e)
import { frontCatalogue, nextListAnswer, openCatalogue, waitForRows } from '../../tests/e2e/catalogSession.js';
import { printSummary } from '../lib/figures.mjs';
import { withSignedInDesk } from '../lib/signedInDesk.mjs';

const rounds = Number(process.argv[2] ?? 16);
const searches = ['laskar', 'a', 'hamka', 'balai', 'sejarah', 'an', 'pustaka', 'e'];

// In the page: from `start` (the list request's start, or a press of the pager) to the first
// paint after the loading row has come and gone; and how long the list request itself took.
async function armTimer(page, { fromClick }) {
  await page.evaluate((fromClick) => {
    performance.clearResourceTimings();
    window.catalogBenchTiming = new Promise((resolve) => {
      let pressed = null;
      if (fromClick) {
        const onClick = () => {
          pressed = performance.now();
          window.removeEventListener('click', onClick, { capture: true });
        };
        window.addEventListener('click', onClick, { capture: true });
      }
      let sawLoading = false;
      const finish = () => {
        const request = performance
          .getEntriesByType('resource')
          .find((e) => e.name.includes('/modules/perpustakaan/books?'));
        const started = fromClick ? pressed : request.startTime;
        resolve({ total: performance.now() - started, network: request ? request.duration : 0 });
      };
      const observer = new MutationObserver(() => {
        const loading = document.querySelector('.books-catalog .table-loading-row');
        if (loading) sawLoading = true;
        if (!sawLoading || loading) return;
        observer.disconnect();
        requestAnimationFrame(() => setTimeout(finish));
      });
      observer.observe(document.body, { childList: true, subtree: true });
    });
  }, fromClick);
}

const readTimer = (page) => page.evaluate(() => window.catalogBenchTiming);

await withSignedInDesk(async ({ page, openDesk }) => {
  await openDesk();
  await openCatalogue(page);
  const catalogue = frontCatalogue(page);
  const field = catalogue.locator('input[type=search]');

  const searchTimes = [];
  for (let round = 0; round <= rounds; round += 1) {
    await armTimer(page, { fromClick: false });
    const answered = nextListAnswer(page);
    await field.fill(searches[round % searches.length]);
    await answered;
    searchTimes.push(await readTimer(page));
    await waitForRows(page);
  }

  const answered = nextListAnswer(page);
  await field.fill('');
  await answered;
  await waitForRows(page);
  const pagerTimes = [];
  for (let round = 0; round <= rounds; round += 1) {
    const button = catalogue.getByRole('button', { name: round % 4 < 2 ? 'Selanjutnya' : 'Sebelumnya', exact: true });
    await armTimer(page, { fromClick: true });
    await button.click();
    pagerTimes.push(await readTimer(page));
    await waitForRows(page);
  }
  // The first round of each warms the page up (fonts, code paths); it is not counted.
  searchTimes.shift();
  pagerTimes.shift();

  console.log(`book catalogue, chromium headless, local service on loopback, demo data, ${rounds} counted rounds each`);
  const part = (samples, name) => samples.map((sample) => sample[name]);
  printSummary('search: debounce fired -> rows painted', part(searchTimes, 'total'));
  printSummary('  of which the list request', part(searchTimes, 'network'));
  printSummary('pager: press -> next page painted', part(pagerTimes, 'total'));
  printSummary('  of which the list request', part(pagerTimes, 'network'));
});
