// The desk benchmark's rounds, whatever engine shows the desk: each round scans a pupil's card,
// scans BASKET_SIZE books one by one and lends them with F10. The engine's runner supplies how a
// card is scanned, how a key is sent and how a script runs in the page.
import { freePupils } from '../../tests/e2e/deskSession.js';
import { printSummary } from '../lib/figures.mjs';

export const BASKET_SIZE = 5;

// Runs in the page: the time from the next `key` event of `type` (the desk's fields act when
// Enter is released, F10 acts when pressed) to the first paint after one more `selector`
// element shows up, split by the requests to `path` (resource timing, preflights included).
// The answer's arrival is split in two: the network layer's end of the response (resource timing)
// and the page's own `loadend` of the request, after which only the page's code runs.
// Armed before the key is sent; the figures resolve `window.deskBenchTiming`.
export function armDeskTimer({ key, type, selector, path }) {
  performance.clearResourceTimings();
  const before = document.querySelectorAll(selector).length;
  let loadedAt = 0;
  if (!XMLHttpRequest.prototype.deskBenchSend) {
    XMLHttpRequest.prototype.deskBenchSend = XMLHttpRequest.prototype.send;
    XMLHttpRequest.prototype.send = function send(...args) {
      this.addEventListener('loadend', () => window.deskBenchLoaded?.(this.responseURL));
      return this.deskBenchSend(...args);
    };
  }
  window.deskBenchLoaded = (url) => {
    if (url.includes(path)) loadedAt = performance.now();
  };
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
          answerToLoadEvent: Math.max(0, loadedAt - answeredAt),
          loadEventToDom: shownAt - Math.max(loadedAt, answeredAt),
          domToPaint: performance.now() - shownAt,
        });
      };
      const observer = new MutationObserver(() => {
        if (document.querySelectorAll(selector).length <= before) return;
        observer.disconnect();
        shownAt = performance.now();
        requestAnimationFrame(() => setTimeout(finish));
      });
      observer.observe(document.body, { childList: true, subtree: true });
    };
    window.addEventListener(type, onKey, { capture: true });
  });
}

export const scanTimer = { key: 'Enter', type: 'keyup', selector: '.basket-row', path: '/qr/scan-book' };
export const lendTimer = {
  key: 'F10',
  type: 'keydown',
  selector: '.swal2-popup .swal2-success',
  path: '/modules/perpustakaan/loans',
};

/** Raises the pupils' quota to the basket size; returns a free pupil and BASKET_SIZE free books per round. */
export async function deskFixtures(api, rounds) {
  const settings = (await api('GET', '/modules/perpustakaan/settings')).body.data;
  await api('PUT', '/modules/perpustakaan/settings', { ...settings, student_max_books: BASKET_SIZE });
  const students = await freePupils(api);
  const shelf = [];
  for (let pageNo = 1; pageNo <= 4; pageNo += 1) {
    shelf.push(...(await api('GET', `/modules/perpustakaan/books?per_page=100&page=${pageNo}`)).body.data);
  }
  const lendable = shelf.filter((b) => b.available_copies >= 1 && b.barcode);
  if (students.length < rounds || lendable.length < rounds * BASKET_SIZE) {
    throw new Error('not enough demo data for that many rounds');
  }
  return Array.from({ length: rounds }, (_, round) => ({
    student: students[round],
    books: lendable.slice(round * BASKET_SIZE, (round + 1) * BASKET_SIZE),
  }));
}

/**
 * Runs the rounds through `desk`: { scanMember(nisn), scanBook(barcode) and lend(), each
 * resolving with the page's figures, and nextMember() once the success dialog is shown }.
 * The first round warms the page up (fonts, dialog styles, code paths) and is not counted.
 */
export async function runDeskRounds(plan, desk) {
  const scans = [];
  const lendings = [];
  for (const [round, { student, books }] of plan.entries()) {
    await desk.scanMember(student.nisn);
    for (const book of books) scans.push(await desk.scanBook(book.barcode));
    lendings.push(await desk.lend());
    await desk.nextMember();
    if (round === 0) {
      scans.length = 0;
      lendings.length = 0;
    }
  }
  return { scans, lendings };
}

export function reportDesk(title, { scans, lendings }) {
  console.log(title);
  const part = (samples, name) => samples.map((sample) => sample[name]);
  printSummary('scan: Enter released -> row painted', part(scans, 'total'));
  printSummary('  of which the book lookup request', part(scans, 'network'));
  printSummary('  key -> request sent', part(scans, 'beforeRequest'));
  printSummary('  answer -> row in the document', part(scans, 'answerToDom'));
  printSummary('    answer -> the page sees the request end', part(scans, 'answerToLoadEvent'));
  printSummary("    the page sees it -> row in the document (the page's code)", part(scans, 'loadEventToDom'));
  printSummary('  row in the document -> painted', part(scans, 'domToPaint'));
  printSummary(`lend ${BASKET_SIZE} books: F10 -> success dialog`, part(lendings, 'total'));
  printSummary(`  of which the ${BASKET_SIZE} loan requests`, part(lendings, 'network'));
  printSummary('  last answer -> dialog in the document', part(lendings, 'answerToDom'));
  printSummary('  dialog in the document -> painted', part(lendings, 'domToPaint'));
}
