import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { after, before, beforeEach, describe, it } from 'node:test';
import { signedInSuite } from './browserSuite.js';
import { bookField, freePupils, memberField, scan } from './deskSession.js';
import {
  decodeCells,
  decodeSymbols,
  formLines,
  labelArea,
  labelField,
  openLabelsForBook,
  openLabelsFromRibbon,
  pdfPageTexts,
  pdfPages,
  printToPdf,
  rasterise,
  scanLabelArea,
  scratchDir,
  setCopies,
  symbolsDrawn,
} from './labelSession.js';

const BOOKS_PATH = '/modules/perpustakaan/books';
const MM_PT = 72 / 25.4;
const hostile = '<img src=x onerror=alert(1)>';

// Each case gets a fresh page on a signed-in workstation with the label tab closed; books the
// case needs are added to the service by the case itself, so their call numbers are unique.
describe('label printing against the local service', () => {
  const suite = signedInSuite();
  let page;
  let files;
  let serial = 0;

  /** Adds a title (one copy unless `total_copies` says); resolves to the record as the book list returns it. */
  async function addBook(fields) {
    serial += 1;
    const created = await suite.api('POST', BOOKS_PATH, {
      publisher: 'Penerbit Uji',
      shelf_location: 'Rak Z-01',
      total_copies: 1,
      ...fields,
    });
    assert.ok(created.status < 300, JSON.stringify(created.body));
    const query = new URLSearchParams({ search: fields.call_number || fields.title, per_page: '50' });
    const found = (await suite.api('GET', `${BOOKS_PATH}?${query}`)).body.data.find(
      (book) => book.title === fields.title,
    );
    assert.ok(found, `${fields.title} is in the catalogue`);
    return found;
  }

  /** The numbers of a title's copies, as the service lists them. */
  async function copyNumbers(book) {
    const answer = await suite.api('GET', `${BOOKS_PATH}/${book.id}/copies`);
    assert.equal(answer.status, 200, JSON.stringify(answer.body));
    return answer.body.data.map((copy) => copy.barcode);
  }

  /** Waits until the preview holds one label per copy of `book`; resolves to their numbers. */
  async function labelsForCopies(book) {
    const numbers = await copyNumbers(book);
    await page.waitForFunction(
      (expected) =>
        JSON.stringify(
          [...document.querySelectorAll('#printable-spine-label-area .label-number')].map((line) =>
            line.textContent.trim(),
          ),
        ) === JSON.stringify(expected),
      numbers.map((number) => `*${number}*`),
    );
    return numbers;
  }

  // Unique titles; call numbers stay as short as real ones (a long one no longer fits a
  // readable symbol on a sticker) and unique through letters no author in the demo data has.
  const unique = (text) => `${text} ${process.pid}-${serial}`;
  const callNumber = (ddc, title) => `${ddc} Q${'ABCDEFGHIJKLMNOPQRSTUVWXYZ'[serial % 26]}X ${title}`;

  before(async () => {
    files = await scratchDir();
  });
  after(async () => {
    await files?.cleanup();
  });
  beforeEach(async () => {
    await page?.close();
    page = await suite.deskPage();
  });

  it('typing and pausing sends one search with the trimmed text and per_page 5; blanks empty the list at once', async () => {
    const searches = [];
    page.on('request', (request) => {
      const url = new URL(request.url());
      if (request.method() === 'GET' && url.pathname.endsWith(BOOKS_PATH)) searches.push(url.searchParams);
    });
    await openLabelsFromRibbon(page);
    const field = labelField(page, 'label-search');
    await field.click();
    // Separate keystrokes, each well inside the 300 ms pause the search waits for.
    await page.keyboard.type('  laskar ');
    await page.locator('.book-result').first().waitFor();
    assert.equal(searches.length, 1);
    assert.equal(searches[0].get('search'), 'laskar');
    assert.equal(searches[0].get('per_page'), '5');
    assert.match(await page.locator('.book-result').first().innerText(), /Laskar Pelangi\s+Call No: .+ \| Pengarang: /);

    await field.fill('   ');
    assert.equal(await page.locator('.book-results').count(), 0, 'the list empties without waiting');
    // Nothing may follow: wait out more than the search pause before counting again.
    await page.waitForTimeout(700);
    assert.equal(searches.length, 1);
  });

  it('choosing a result fills the four lines and one label per copy; the search text stays', async () => {
    const book = await addBook({
      title: unique('Senja di Pelabuhan'),
      author: 'Rina Kartika Wulandari',
      ddc_code: '899.221',
      call_number: callNumber('899.221', 's'),
      total_copies: 2,
    });
    await openLabelsFromRibbon(page);
    await labelField(page, 'label-search').fill(book.call_number);
    await page.locator('.book-result', { hasText: book.title }).click();
    assert.deepEqual(await formLines(page), {
      labelTitle: book.title,
      ddcLine: '899.221',
      authorLine: 'WUL',
      titleLine: 's',
    });
    assert.equal(await page.locator('.book-results').count(), 0);
    assert.equal(await labelField(page, 'label-search').inputValue(), book.call_number);
    const numbers = await labelsForCopies(book);
    assert.equal(numbers.length, 2);
    for (const label of await labelArea(page).locator('.spine-label').all()) {
      assert.equal(await label.locator('.label-ddc').innerText(), '899.221');
      assert.equal(await label.locator('.label-author').innerText(), 'WUL');
    }
  });

  it('the catalogue opens the tab for a book, and again for another book while it is open', async () => {
    const first = await addBook({
      title: unique('Arus Balik'),
      author: 'Pramoedya Ananta Toer',
      ddc_code: '',
      call_number: callNumber('899.2', 'a'),
    });
    const second = await addBook({
      title: unique('Negeri Lima Menara'),
      author: 'Fuadi',
      ddc_code: '',
      call_number: '',
    });
    await openLabelsForBook(page, first);
    assert.deepEqual(await formLines(page), {
      labelTitle: first.title,
      ddcLine: '899.2',
      authorLine: 'TOE',
      titleLine: 'a',
    });
    await labelsForCopies(first);
    await page.getByRole('button', { name: 'Lembar A4 (Grid 2x7)' }).click();
    await openLabelsForBook(page, second);
    assert.deepEqual(await formLines(page), {
      labelTitle: second.title,
      ddcLine: '800',
      authorLine: 'FUA',
      titleLine: 'n',
    });
    await labelsForCopies(second);
    assert.match(
      await page.getByRole('button', { name: 'Lembar A4 (Grid 2x7)' }).getAttribute('class'),
      /emerald/,
      'the same tab, not a new one',
    );
    assert.equal(await page.locator('.label-print-tab').count(), 1);
  });

  it('the sample: copies 6 shows six labels; 0 and an empty field none; 80 at most 50; it cannot be printed', async () => {
    await openLabelsFromRibbon(page);
    assert.equal(await labelArea(page).locator('.spine-label').count(), 2);
    assert.equal(await page.locator('.print-labels-button').isDisabled(), true);
    await page.keyboard.press('Control+p');
    await page.locator('.swal2-popup', { hasText: 'Belum Ada Label untuk Dicetak' }).waitFor();
    await setCopies(page, 6, 6);
    await setCopies(page, 0, 0);
    await setCopies(page, '', 0);
    await setCopies(page, 1, 1);
    await setCopies(page, 80, 50);
  });

  it("a title with three copies: three labels that scan to the copies' numbers, each putting that copy in the basket", async () => {
    const book = await addBook({
      title: unique('Bumi Cahaya'),
      author: 'Dewi Lestari',
      ddc_code: '813',
      call_number: callNumber('813', 'b'),
      total_copies: 3,
    });
    await openLabelsForBook(page, book);
    const numbers = await labelsForCopies(book);
    assert.equal(numbers.length, 3);
    assert.equal(new Set(numbers).size, 3);
    // zbar reports identical symbols of one image once: distinct numbers give three symbols.
    const symbols = await scanLabelArea(page, files.path('label.png'));
    assert.deepEqual(
      symbols.map((symbol) => symbol.type),
      ['CODE-128', 'CODE-128', 'CODE-128'],
    );
    assert.deepEqual(symbols.map((symbol) => symbol.text).sort(), [...numbers].sort());

    const [member] = await freePupils(suite.api);
    await page.locator('.document-tab', { hasText: 'Meja Sirkulasi' }).click();
    await scan(page, memberField(page), member.nisn);
    const scanned = [];
    for (const { text } of symbols) {
      const answer = page.waitForResponse((response) => response.url().endsWith('/qr/scan-book'));
      await scan(page, bookField(page), text);
      scanned.push((await (await answer).json()).data.copy_barcode);
      const codes = await page.locator('.basket-row td:nth-child(3)').allInnerTexts();
      assert.equal(codes.at(-1), text, 'the scanned copy, not another of the title');
    }
    assert.deepEqual(
      scanned,
      symbols.map((symbol) => symbol.text),
    );
    assert.deepEqual(await page.locator('.basket-row td:nth-child(4)').allInnerTexts(), Array(3).fill(book.title));
  });

  it('in barcode mode each label also carries the ISBN as EAN-13, and says so when a book has none', async () => {
    const withIsbn = await addBook({
      title: unique('Ronggeng Dukuh Paruk'),
      author: 'Ahmad Tohari',
      ddc_code: '899.221',
      call_number: callNumber('899.2', 'r'),
      isbn: '0-306-40615-2',
    });
    const without = await addBook({
      title: unique('Catatan Tanpa Nomor'),
      author: 'Anonim',
      ddc_code: '080',
      call_number: callNumber('080', 'c'),
    });
    await openLabelsFromRibbon(page);
    assert.equal(await labelArea(page).locator('.label-isbn').count(), 0, 'no ISBN without the mode');
    await openLabelsFromRibbon(page, { barcode: true });
    await openLabelsForBook(page, withIsbn);
    const [number] = await labelsForCopies(withIsbn);
    const symbols = await scanLabelArea(page, files.path('isbn.png'));
    assert.deepEqual(symbols.map((s) => s.text).sort(), ['9780306406157', number].sort());
    assert.equal(await labelArea(page).locator('.label-isbn').innerText(), 'ISBN 0-306-40615-2');

    await openLabelsForBook(page, without);
    const [withoutNumber] = await labelsForCopies(without);
    await symbolsDrawn(page);
    assert.equal(await labelArea(page).locator('.label-isbn').innerText(), 'TANPA ISBN');
    assert.match(await page.locator('.isbn-warning').innerText(), /tidak memiliki ISBN/);
    assert.deepEqual(await scanLabelArea(page, files.path('no-isbn.png')), [{ type: 'CODE-128', text: withoutNumber }]);
  });

  it('thermal paper: six copies print as six 50 x 30 mm pages of one label each, and each scans at 203 dpi', async () => {
    const book = await addBook({
      title: unique('Laut Bercerita'),
      author: 'Leila S. Chudori',
      ddc_code: '899.221',
      call_number: callNumber('899', 'l'),
      total_copies: 6,
    });
    await openLabelsForBook(page, book);
    const numbers = await labelsForCopies(book);
    await symbolsDrawn(page);
    const pdf = files.path('thermal.pdf');
    await writeFile(pdf, await printToPdf(page));
    const info = await pdfPages(pdf);
    assert.equal(info.pages, 6);
    assert.ok(
      Math.abs(info.width - 50 * MM_PT) < 1 && Math.abs(info.height - 30 * MM_PT) < 1,
      `page ${info.width} x ${info.height} pt`,
    );
    const texts = await pdfPageTexts(pdf);
    assert.equal(texts.length, 6);
    texts.forEach((text, index) => {
      assert.equal(text.match(/\*INV-\d+\*/g)?.length, 1, 'one label per page');
      assert.match(text, new RegExp(`\\*${numbers[index]}\\*`), 'the copies in their order');
      assert.match(text, /PERPUSTAKAAN SEKOLAH/);
      assert.doesNotMatch(text, /Cetak Label|Pratinjau|Meja Sirkulasi|Cari Judul|Jatuh Tempo/);
    });
    for (const pageNo of [1, 6]) {
      const raster = await rasterise(pdf, pageNo, 203, files.path(`thermal-${pageNo}`));
      assert.deepEqual(
        await decodeSymbols(raster),
        [{ type: 'CODE-128', text: numbers[pageNo - 1] }],
        `page ${pageNo} at 203 dpi`,
      );
    }
  });

  it('A4 sheet: twenty copies print on two A4 pages, fourteen on the first, nothing else of the page', async () => {
    const book = await addBook({
      title: unique('Ensiklopedia Nusantara'),
      author: 'Tim Redaksi',
      ddc_code: '030',
      call_number: callNumber('030', 'e'),
      total_copies: 20,
    });
    await openLabelsForBook(page, book);
    await page.getByRole('button', { name: 'Lembar A4 (Grid 2x7)' }).click();
    const numbers = await labelsForCopies(book);
    await symbolsDrawn(page);
    const pdf = files.path('sheet.pdf');
    await writeFile(pdf, await printToPdf(page));
    const info = await pdfPages(pdf);
    assert.equal(info.pages, 2);
    assert.ok(
      Math.abs(info.width - 210 * MM_PT) < 1 && Math.abs(info.height - 297 * MM_PT) < 1,
      `page ${info.width} x ${info.height} pt`,
    );
    const count = (text) => text.match(/\*INV-\d+\*/g)?.length ?? 0;
    const texts = await pdfPageTexts(pdf);
    assert.deepEqual(texts.map(count), [14, 6]);
    for (const text of texts) assert.doesNotMatch(text, /Cetak Label|Pratinjau|Meja Sirkulasi|Cari Judul|Jatuh Tempo/);
    // An A4 sheet goes through an office printer: 300 dpi at the least.
    const raster = await rasterise(pdf, 1, 300, files.path('sheet-1'));
    const cells = await decodeCells(raster, { dpi: 300, topMm: 8, leftMm: 5, cellMm: [100, 40], columns: 2, rows: 7 });
    assert.deepEqual(
      cells,
      numbers.slice(0, 14).map((text) => [{ type: 'CODE-128', text }]),
    );
  });

  it("after the print style has served, another print of the page is the page's own again", async () => {
    const book = await addBook({
      title: unique('Gadis Pantai'),
      author: 'Pramoedya',
      call_number: callNumber('899', 'g'),
    });
    await openLabelsForBook(page, book);
    await labelsForCopies(book);
    await printToPdf(page);
    assert.equal(await page.locator('#label-print-style').count(), 0);
    await page.locator('.document-tab', { hasText: 'Meja Sirkulasi' }).click();
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    assert.equal(await page.locator('#label-print-style').count(), 0, "a hidden label tab leaves others' prints alone");
  });

  it('a hostile title, author and call number stay text in the results and on the label, and still scan', async () => {
    const dialogs = [];
    page.on('dialog', (dialog) => {
      dialogs.push(dialog.message());
      dialog.dismiss();
    });
    const book = await addBook({
      title: `${hostile} ${serial}`,
      author: hostile,
      ddc_code: '',
      call_number: `${hostile}${serial}`,
    });
    await openLabelsFromRibbon(page);
    await labelField(page, 'label-search').fill('onerror');
    const row = page.locator('.book-result', { hasText: book.title });
    await row.waitFor();
    assert.match(
      await row.innerText(),
      new RegExp(
        `Call No: ${book.call_number.replace(/[()]/g, '\\$&')} \\| Pengarang: ${hostile.replace(/[()]/g, '\\$&')}`,
      ),
    );
    await row.click();
    const [number] = await labelsForCopies(book);
    const label = labelArea(page).locator('.spine-label');
    assert.equal(await label.locator('.label-title').innerText(), '<');
    assert.equal(await label.locator('.label-ddc').innerText(), '<img');
    assert.equal(await page.locator('img[src="x"]').count(), 0);
    assert.deepEqual(await scanLabelArea(page, files.path('hostile.png'), 4), [{ type: 'CODE-128', text: number }]);
    assert.deepEqual(dialogs, []);
  });
});
