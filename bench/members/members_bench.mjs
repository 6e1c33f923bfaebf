// Speed of the member search and the overdue list in the browser against the local service
// on loopback:
//   search  - from the end of the typing pause (the 350 ms after the last key) to the rows of
//             the found members being painted;
//   overdue - from the ribbon's "Pinjaman Jatuh Tempo" to the painted list at the desk.
// Prints the figures; asserts nothing about them.
// Usage: node bench/members/members_bench.mjs [rounds]   (KAWIRA_UI_DIR / KAWIRA_SERVICE_BIN as for tests/e2e)
import { ribbonCommand } from '../../tests/e2e/workViews.js';
import { printSummary } from '../lib/figures.mjs';
import { withSignedInDesk } from '../lib/signedInDesk.mjs';

const SEARCH_PAUSE_MS = 350;
const rounds = Number(process.argv[2] ?? 12);

// In the page: from the last `startEvent` plus `offset` ms to the first paint after an element
// of `selector` shows `expectText`, with the time the requests to `path` took.
async function armTimer(page, { startEvent, offset, selector, expectText, path }) {
  await page.evaluate(
    ({ startEvent, offset, selector, expectText, path }) => {
      performance.clearResourceTimings();
      let started = null;
      const onStart = () => {
        started = performance.now();
      };
      window.addEventListener(startEvent, onStart, { capture: true });
      window.membersBenchTiming = new Promise((resolve) => {
        // Rows already on screen that happen to match do not count before the pause has ended.
        const done = () =>
          performance.now() >= started + offset &&
          [...document.querySelectorAll(selector)].some((el) => el.offsetParent && el.textContent.includes(expectText));
        const finish = () => {
          const from = started + offset;
          const requests = performance
            .getEntriesByType('resource')
            .filter((e) => e.name.includes(path) && e.startTime >= started);
          resolve({ total: performance.now() - from, network: requests.reduce((sum, e) => sum + e.duration, 0) });
        };
        const observer = new MutationObserver(() => {
          if (started === null || !done()) return;
          observer.disconnect();
          window.removeEventListener(startEvent, onStart, { capture: true });
          requestAnimationFrame(() => setTimeout(finish));
        });
        observer.observe(document.body, { childList: true, subtree: true, characterData: true });
      });
    },
    { startEvent, offset, selector, expectText, path },
  );
}

const readTimer = (page) => page.evaluate(() => window.membersBenchTiming);

const part = (samples, name) => samples.map((sample) => sample[name]);

await withSignedInDesk(async ({ page, api, openDesk }) => {
  const students = (await api('GET', '/modules/perpustakaan/members?type=student&per_page=100')).body.data;
  const { total: memberTotal } = (await api('GET', '/modules/perpustakaan/members?type=student&per_page=1')).body.meta;
  await openDesk();

  await ribbonCommand(page, 'ANGGOTA', 'Anggota Siswa');
  await page.locator('.members-tab .member-row').first().waitFor();
  const search = page.locator('.members-tab .member-search input');
  const searches = [];
  for (let round = 0; round <= rounds; round += 1) {
    const wanted = students[(round * 7 + 40) % students.length];
    await search.fill('');
    await page
      .locator('.members-tab .members-total')
      .filter({ hasText: new RegExp(`^${memberTotal}$`) })
      .waitFor();
    await page.locator('.members-tab .table-loading-row').waitFor({ state: 'detached' });
    await armTimer(page, {
      startEvent: 'input',
      offset: SEARCH_PAUSE_MS,
      selector: '.members-tab .member-name',
      expectText: wanted.name,
      path: '/members',
    });
    // The keys of the name within one task, as a fast typist's burst: one pause follows the last.
    await search.evaluate((input, text) => {
      for (let length = 1; length <= text.length; length += 1) {
        input.value = text.slice(0, length);
        input.dispatchEvent(new Event('input', { bubbles: true }));
      }
    }, wanted.name);
    const sample = await readTimer(page);
    if (round > 0) searches.push(sample);
  }

  await ribbonCommand(page, 'BERANDA', 'Meja Sirkulasi');
  const overdueLists = [];
  const probe = await api('GET', '/modules/perpustakaan/loans?status=overdue&per_page=1');
  if (probe.status === 200) {
    const firstCard =
      (await api('GET', '/modules/perpustakaan/loans?status=overdue&per_page=1')).body.data[0]?.borrower_identifier ??
      '';
    for (let round = 0; round <= rounds; round += 1) {
      await armTimer(page, {
        startEvent: 'click',
        offset: 0,
        selector: '.overdue-row',
        expectText: firstCard,
        path: '/loans',
      });
      await page.locator('.ribbon-commands button', { hasText: 'Pinjaman Jatuh Tempo' }).click();
      const sample = await readTimer(page);
      if (round > 0) overdueLists.push(sample);
      await page.getByRole('button', { name: 'Tutup Daftar Jatuh Tempo' }).click();
      await page.locator('.overdue-panel').waitFor({ state: 'detached' });
    }
  }

  console.log(
    `members and overdue list, chromium headless, local service on loopback, ${rounds} counted rounds, ${memberTotal} students`,
  );
  printSummary('search: pause -> found rows painted', part(searches, 'total'));
  printSummary('  of which the member list request', part(searches, 'network'));
  if (overdueLists.length > 0) {
    printSummary('overdue: command -> list painted', part(overdueLists, 'total'));
    printSummary('  of which the overdue list request', part(overdueLists, 'network'));
  } else {
    console.log(`overdue: the service does not list overdue loans (${probe.status}: ${probe.body.message})`);
  }
});
