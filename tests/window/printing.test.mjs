// Printing from the real window: the page's Ctrl+P prints through the host's print path, on the
// paper the label tab names (the web view applies no @page size of its own). The test build
// sends its prints, without the dialog, to PDF files in a folder named at start-up.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { startDriver, openSession, keys } from './webdriver.mjs';
import { startLocalService } from '../e2e/harness.js';
import { signInAtService, signedInStorage, serviceApi } from '../e2e/deskSession.js';
import { decodeSymbols, pdfPageTexts, pdfPages, rasterise } from '../e2e/labelSession.js';
import { bookRecord } from '../../ui/api/records.js';

const run = promisify(execFile);
const MM_PT = 72 / 25.4;
const BOOKS_PATH = '/modules/perpustakaan/books';

let service;
let driver;
let session;
let api;
let printDir;
let prints = 0;

before(async () => {
  service = await startLocalService();
  const signedIn = await signInAtService(service.apiUrl);
  api = serviceApi(service.apiUrl, signedIn);
  printDir = mkdtempSync(join(tmpdir(), 'kawira-prints-'));
  driver = await startDriver({ env: { KAWIRA_TEST_PRINT_DIR: printDir } });
  session = await openSession(driver);
  await session.run('localStorage.clear(); for (const [k, v] of Object.entries(args[0])) localStorage.setItem(k, v);', [
    signedInStorage(service.apiUrl, signedIn),
  ]);
});
after(async () => {
  await session?.close();
  await driver?.stop();
  await service?.stop();
});

/** Adds a title with `copies` copies; resolves to its record and its copies' numbers in order. */
async function titleWithCopies(title, copies) {
  const created = await api('POST', BOOKS_PATH, {
    title: `${title} ${process.pid}`,
    author: 'Penulis Jendela',
    ddc_code: '813',
    call_number: `813 JEN ${title[0].toLowerCase()}`,
    publisher: 'Penerbit Uji',
    shelf_location: 'Rak Z-02',
    total_copies: copies,
  });
  assert.ok(created.status < 300, JSON.stringify(created.body));
  const query = new URLSearchParams({ search: `${title} ${process.pid}`, per_page: '5' });
  const [book] = (await api('GET', `${BOOKS_PATH}?${query}`)).body.data;
  const numbers = (await api('GET', `${BOOKS_PATH}/${book.id}/copies`)).body.data.map((copy) => copy.barcode);
  assert.equal(numbers.length, copies);
  return { book, numbers };
}

/** A fresh page with the label tab open for `book` (as the catalogue hands it on), its labels drawn. */
async function labelTabFor({ book, numbers }) {
  await session.navigate('kawira://localhost/');
  await session.waitFor('.circulation-desk');
  await session.run(
    `const pinia = document.querySelector('#app').__vue_app__.config.globalProperties.$pinia;
     pinia._s.get('workspace').openTab({
       id: 'labels', title: 'Cetak Label & Barcode', icon: 'fa-tags', closable: true,
       component: 'BookLabelPrintTab', params: { book: args[0], bookId: args[0].id },
     });
     for (let i = 0; i < 400; i++) {
       const lines = [...document.querySelectorAll('#printable-spine-label-area .label-number')].map((l) => l.textContent.trim());
       const images = [...document.querySelectorAll('#printable-spine-label-area img')];
       if (JSON.stringify(lines) === JSON.stringify(args[1]) && images.every((img) => img.complete && img.naturalWidth > 0)) return;
       await new Promise((r) => setTimeout(r, 50));
     }
     throw new Error('the labels of the copies never showed');`,
    [bookRecord(book), numbers.map((number) => `*${number}*`)],
  );
}

/** Presses Ctrl+P as the operator does; resolves to the PDF the host printed once it is complete. */
async function printWithCtrlP() {
  prints += 1;
  const file = join(printDir, `print-${prints}.pdf`);
  await session.pressKeys([keys.control, 'p']);
  // The page takes its print rules away once the host says the print has ended.
  await session.run(
    `for (let i = 0; i < 500; i++) {
       if (!document.getElementById('label-print-style')) return;
       await new Promise((r) => setTimeout(r, 50));
     }
     throw new Error('the print never ended');`,
  );
  for (let i = 0; i < 100 && !existsSync(file); i++) await new Promise((r) => setTimeout(r, 100));
  assert.ok(existsSync(file), `${file} was printed`);
  return file;
}

/**
 * The tallest run of pixel rows (page `pageNo` at 50 dpi, grey) that are mostly grey: a band of
 * background across the page. A label's own thin rules are single rows.
 */
async function greyBand(file, pageNo) {
  const prefix = join(printDir, `grey-${prints}-${pageNo}`);
  await run('pdftoppm', ['-r', '50', '-gray', '-f', String(pageNo), '-l', String(pageNo), '-singlefile', file, prefix]);
  const { stdout } = await run('convert', [
    `${prefix}.pgm`,
    '-fx',
    'u > 0.55 && u < 0.97 ? 1 : 0',
    '-scale',
    '1x!',
    '-compress',
    'none',
    'pgm:-',
  ]);
  // Plain PGM: "P2 width height max" then one value per row.
  const [, , , max, ...rows] = stdout.trim().split(/\s+/).map(Number);
  let inBand = 0;
  let tallest = 0;
  for (const value of rows) {
    inBand = value / max > 0.8 ? inBand + 1 : 0;
    tallest = Math.max(tallest, inBand);
  }
  return tallest;
}

test('Ctrl+P on thermal paper prints one 50 x 30 mm page per copy, without a grey band', async () => {
  const title = await titleWithCopies('Sticker Jendela', 3);
  await labelTabFor(title);
  const pdf = await printWithCtrlP();
  const info = await pdfPages(pdf);
  assert.equal(info.pages, 3);
  assert.ok(
    Math.abs(info.width - 50 * MM_PT) < 1 && Math.abs(info.height - 30 * MM_PT) < 1,
    `page ${info.width} x ${info.height} pt`,
  );
  const texts = await pdfPageTexts(pdf);
  texts.forEach((text, index) => {
    assert.deepEqual(text.match(/\*INV-\d+\*/g), [`*${title.numbers[index]}*`], `page ${index + 1}`);
    assert.doesNotMatch(text, /Pratinjau|Cari Judul|Meja Sirkulasi/);
  });
  for (const pageNo of [1, 3]) {
    assert.ok((await greyBand(pdf, pageNo)) < 3, `page ${pageNo} has no grey band`);
    const raster = await rasterise(pdf, pageNo, 203, join(printDir, `thermal-${pageNo}`));
    assert.deepEqual(await decodeSymbols(raster), [{ type: 'CODE-128', text: title.numbers[pageNo - 1] }]);
  }
});

test('Ctrl+P on A4 prints two columns of seven labels per page', async () => {
  const title = await titleWithCopies('Lembar Jendela', 16);
  await labelTabFor(title);
  await session.click('.paper-sheet');
  const pdf = await printWithCtrlP();
  const info = await pdfPages(pdf);
  assert.equal(info.pages, 2);
  assert.ok(
    Math.abs(info.width - 210 * MM_PT) < 1 && Math.abs(info.height - 297 * MM_PT) < 1,
    `page ${info.width} x ${info.height} pt`,
  );
  const texts = await pdfPageTexts(pdf);
  assert.deepEqual(
    texts.map((text) => text.match(/\*INV-\d+\*/g)),
    [title.numbers.slice(0, 14), title.numbers.slice(14)].map((page) => page.map((number) => `*${number}*`)),
  );
  const raster = await rasterise(pdf, 1, 300, join(printDir, 'sheet-1'));
  assert.deepEqual(
    (await decodeSymbols(raster)).map((symbol) => symbol.text).sort(),
    title.numbers.slice(0, 14).sort(),
  );
  assert.ok((await greyBand(pdf, 1)) < 3, 'no grey band');
});

test('the host refuses a print request without a usable paper', async () => {
  await session.navigate('kawira://localhost/');
  await session.waitFor('.circulation-desk');
  for (const paper of [
    undefined,
    { widthMm: 0, heightMm: 30 },
    { widthMm: 50, heightMm: 30, marginsMm: { left: 45 } },
  ]) {
    await assert.rejects(
      session.run('return await window.kawiraHost.invoke("print", { label: "main", paper: args[0] });', [paper]),
      /print: /,
    );
  }
});
