// Speed of the circulation desk in the browser against the local service on loopback:
//   scan  - from Enter in the book field to the new basket row being painted;
//   lend  - from F10 to the painted "Peminjaman Berhasil!" dialog, for a basket of 5 books.
// Prints the figures; asserts nothing about them.
// Usage: node bench/desk/desk_bench.mjs [rounds]   (KAWIRA_UI_DIR / KAWIRA_SERVICE_BIN as for tests/e2e)
import { launchBrowser, serveUi, startLocalService } from '../../tests/e2e/harness.js';
import {
  bookField,
  closeDialog,
  memberField,
  openDesk,
  scan,
  serviceApi,
  signInAtService,
  signedInStorage,
} from '../../tests/e2e/deskSession.js';
import { printSummary } from '../lib/figures.mjs';

const BASKET_SIZE = 5;
const rounds = Number(process.argv[2] ?? 12);

// In the page: the time from the next `key` event of `type` (the desk's fields act when Enter is
// released, F10 acts when pressed) to the first paint after one more
// `selector` element shows up, and how much of it the requests to `path` took (resource
// timing, preflights included). Armed before the key is sent; `readTimer` waits for the figures.
async function armTimer(page, { key, type, selector, path }) {
  await page.evaluate(
    ({ key, type, selector, path }) => {
      performance.clearResourceTimings();
      const before = document.querySelectorAll(selector).length;
      window.deskBenchTiming = new Promise((resolve) => {
        const onKey = (event) => {
          if (event.key !== key) return;
          window.removeEventListener(type, onKey, { capture: true });
          const started = performance.now();
          let shownAt = 0;
          const finish = () => {
            const requests = performance
              .getEntriesByType('resource')
              .filter((e) => e.startTime >= started && e.name.includes(path));
            const answeredAt = Math.max(started, ...requests.map((e) => e.responseEnd));
            resolve({
              total: performance.now() - started,
              network: requests.reduce((sum, e) => sum + e.duration, 0),
              beforeRequest: requests.length ? requests[0].startTime - started : 0,
              answerToDom: shownAt - answeredAt,
              domToPaint: performance.now() - shownAt,
            });
          };
          const painted = () => requestAnimationFrame(() => setTimeout(finish));
          const observer = new MutationObserver(() => {
            if (document.querySelectorAll(selector).length <= before) return;
            observer.disconnect();
            shownAt = performance.now();
            painted();
          });
          observer.observe(document.body, { childList: true, subtree: true });
        };
        window.addEventListener(type, onKey, { capture: true });
      });
    },
    { key, type, selector, path },
  );
}

function readTimer(page) {
  return page.evaluate(() => window.deskBenchTiming);
}

const service = await startLocalService();
const ui = await serveUi();
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  const session = await signInAtService(service.apiUrl);
  const api = serviceApi(service.apiUrl, session);
  const settings = (await api('GET', '/modules/perpustakaan/settings')).body.data;
  await api('PUT', '/modules/perpustakaan/settings', { ...settings, student_max_books: BASKET_SIZE });

  const students = (await api('GET', '/modules/perpustakaan/members?type=student&per_page=100')).body.data.filter(
    (m) => m.member_type === 'student' && m.active_loans_count === 0 && m.nisn,
  );
  const shelf = [];
  for (let pageNo = 1; pageNo <= 4; pageNo += 1) {
    shelf.push(...(await api('GET', `/modules/perpustakaan/books?per_page=100&page=${pageNo}`)).body.data);
  }
  const lendable = shelf.filter((b) => b.available_copies >= 1 && b.barcode);
  if (students.length < rounds || lendable.length < rounds * BASKET_SIZE)
    throw new Error('not enough demo data for that many rounds');

  await openDesk(page, ui.url, signedInStorage(service.apiUrl, session));
  const scans = [];
  const lendings = [];
  for (let round = 0; round < rounds; round += 1) {
    await scan(page, memberField(page), students[round].nisn);
    for (const book of lendable.slice(round * BASKET_SIZE, (round + 1) * BASKET_SIZE)) {
      await bookField(page).fill(book.barcode);
      await armTimer(page, { key: 'Enter', type: 'keyup', selector: '.basket-row', path: '/qr/scan-book' });
      await bookField(page).press('Enter');
      scans.push(await readTimer(page));
      await page.locator('.circulation-desk .fa-spin').waitFor({ state: 'detached' });
    }
    await armTimer(page, {
      key: 'F10',
      type: 'keydown',
      selector: '.swal2-popup .swal2-success',
      path: '/modules/perpustakaan/loans',
    });
    await page.keyboard.press('F10');
    lendings.push(await readTimer(page));
    await closeDialog(page);
    await page.getByText('Belum Ada Anggota Terpilih').waitFor();
    // The first round warms the page up (fonts, dialog styles, code paths); it is not counted.
    if (round === 0) {
      scans.length = 0;
      lendings.length = 0;
    }
  }
  console.log(`circulation desk, chromium headless, local service on loopback, ${rounds - 1} counted rounds`);
  const part = (samples, name) => samples.map((sample) => sample[name]).sort((a, b) => a - b);
  printSummary('scan: Enter released -> row painted', part(scans, 'total'));
  printSummary('  of which the book lookup request', part(scans, 'network'));
  printSummary('  key -> request sent', part(scans, 'beforeRequest'));
  printSummary('  answer -> row in the document', part(scans, 'answerToDom'));
  printSummary('  row in the document -> painted', part(scans, 'domToPaint'));
  printSummary(`lend ${BASKET_SIZE} books: F10 -> success dialog`, part(lendings, 'total'));
  printSummary(`  of which the ${BASKET_SIZE} loan requests`, part(lendings, 'network'));
  printSummary('  last answer -> dialog in the document', part(lendings, 'answerToDom'));
  printSummary('  dialog in the document -> painted', part(lendings, 'domToPaint'));
} finally {
  await browser.close();
  await ui.stop();
  await service.stop();
}
