import assert from 'node:assert/strict';
import { afterEach, beforeEach, describe, it } from 'node:test';
import { browserSuite } from './browserSuite.js';
import { readDialog, startServiceDouble } from './harness.js';
import { countAlerts, openDesk, scriptedStorage } from './deskSession.js';
import { frontCatalogue, openCatalogue, pressDialogButton, rowCells, waitForRows } from './catalogSession.js';

// Answers the real service never gives: hostile record values, a failing or shapeless list,
// a page object of the second list shape, a failure without a message.
const hostileTitle = '"><img src=x onerror=alert(1)>';
const hostileAuthor = '<b>x</b>';
const hostileCallNumber = "813 <script>alert('c')</script>";

const hostileBook = {
  id: 7,
  title: hostileTitle,
  author: hostileAuthor,
  publisher: '<i>Penerbit</i>',
  call_number: hostileCallNumber,
  ddc_code: '813',
  shelf_location: '<u>Rak</u>',
  total_copies: 2,
  available_copies: 0,
};
const plainBook = { id: 8, title: 'Buku Biasa', total_copies: 1, available_copies: 1 };

describe('catalogue and DDC reference with a scripted service', () => {
  let listAnswer;
  const suite = browserSuite({
    startService: () =>
      startServiceDouble({
        'POST /api/perpustakaan/desktop/ping': () => ({ body: { data: {} } }),
        'GET /api/modules/perpustakaan/books': () => listAnswer(),
        'PUT /api/modules/perpustakaan/books/7': () => ({ body: { data: {} } }),
        'DELETE /api/modules/perpustakaan/books/7': () => ({ body: { data: {} } }),
        'POST /api/modules/perpustakaan/ddc/generate-defaults': () => ({ status: 500, body: {} }),
      }),
  });
  let page;
  let consoleErrors;

  beforeEach(async () => {
    listAnswer = () => ({ body: { data: [hostileBook, plainBook], meta: { total: 2, last_page: 1 } } });
    suite.service.requests.length = 0;
    page = await suite.browser.newPage();
    consoleErrors = [];
    page.on('console', (message) => {
      if (message.type() === 'error') consoleErrors.push(message.text());
    });
    await countAlerts(page);
    await openDesk(page, suite.ui.url, scriptedStorage(suite.service.baseUrl));
    await openCatalogue(page);
  });
  afterEach(async () => {
    await page?.close();
  });

  const noMarkupFromRecords = () =>
    page.evaluate(() => ({
      images: document.querySelectorAll('img[src="x"]').length,
      bold: [...document.querySelectorAll('b')].filter((b) => b.textContent === 'x').length,
      scripts: [...document.querySelectorAll('script')].filter((s) => s.textContent.includes("alert('c')")).length,
      alerts: window.alertCalls,
    }));
  const clean = { images: 0, bold: 0, scripts: 0, alerts: 0 };
  const hostileRow = () => frontCatalogue(page).locator('.book-row').first();
  const requestsOf = (method) => suite.service.requests.filter((request) => request.method === method);

  async function refresh() {
    const before = requestsOf('GET').length;
    await frontCatalogue(page).getByRole('button', { name: 'Segarkan Data' }).click();
    await waitForRows(page);
    assert.equal(requestsOf('GET').length, before + 1);
  }

  it('hostile values in the list are shown as text; the rose pill marks a title with no copy on the shelf', async () => {
    const [cells] = await rowCells(page);
    assert.deepEqual(cells.slice(1, 4), [
      `${hostileCallNumber}\nRak: <u>Rak</u>`,
      `${hostileTitle}\nUmum`,
      `${hostileAuthor}\n<i>Penerbit</i>`,
    ]);
    assert.match(await hostileRow().locator('.copies').getAttribute('class'), /bg-rose-100/);
    assert.deepEqual(await noMarkupFromRecords(), clean);
  });

  it('the edit fields hold the stored values exactly and send them back unchanged', async () => {
    await hostileRow().getByRole('button', { name: 'Edit Buku' }).click();
    await readDialog(page, 'Edit Data Buku');
    const field = (name) => page.locator(`.swal2-popup [name="${name}"]`);
    assert.equal(await field('title').inputValue(), hostileTitle);
    assert.equal(await field('author').inputValue(), hostileAuthor);
    assert.equal(await field('call_number').inputValue(), hostileCallNumber);
    assert.deepEqual(await noMarkupFromRecords(), clean);
    await page.locator('.swal2-confirm', { hasText: 'Perbarui Data' }).click();
    await page.locator('.swal2-title', { hasText: 'Buku Berhasil Diperbarui' }).waitFor();
    assert.deepEqual(
      requestsOf('PUT').map((request) => request.body),
      [
        {
          title: hostileTitle,
          author: hostileAuthor,
          publisher: '<i>Penerbit</i>',
          call_number: hostileCallNumber,
          ddc_code: '813',
          total_copies: 2,
        },
      ],
    );
  });

  it('the delete question names the hostile title as text', async () => {
    await hostileRow().getByRole('button', { name: 'Hapus Buku' }).click();
    const question = await readDialog(page, 'Hapus Koleksi Buku?');
    assert.equal(question.text, `Apakah Anda yakin ingin menghapus "${hostileTitle}" beserta seluruh eksemplarnya?`);
    assert.deepEqual(await noMarkupFromRecords(), clean);
    await pressDialogButton(page, 'Ya, Hapus');
    await waitForRows(page);
    assert.deepEqual(
      requestsOf('DELETE').map((request) => request.path),
      ['/api/modules/perpustakaan/books/7'],
    );
  });

  it('a failed list request or a shapeless answer leaves the rows; the failure goes to the console', async () => {
    const rowsBefore = await rowCells(page);
    listAnswer = () => ({ status: 500, body: { message: 'Gangguan basis data.' } });
    await refresh();
    assert.deepEqual(await rowCells(page), rowsBefore);
    assert.equal(await page.locator('.swal2-popup').count(), 0);
    assert.equal(consoleErrors.filter((line) => line.startsWith('Fetch books error:')).length, 1);

    listAnswer = () => ({ body: { message: 'ok' } });
    await refresh();
    assert.deepEqual(await rowCells(page), rowsBefore);
  });

  it('an empty page object shows the empty text, 0 titles and page 1 of 1', async () => {
    listAnswer = () => ({ body: { data: { data: [], total: 0, last_page: 0 } } });
    await refresh();
    const catalogue = frontCatalogue(page);
    assert.equal(
      await catalogue.locator('.table-empty-row').innerText(),
      'Tidak ada koleksi buku yang sesuai dengan pencarian.',
    );
    assert.equal(await catalogue.locator('.total-count').innerText(), 'Total Koleksi: 0 Judul');
    assert.equal(await catalogue.locator('.pager-position').innerText(), 'Halaman 1 dari 1');
    assert.equal(await catalogue.getByRole('button', { name: 'Selanjutnya' }).isDisabled(), true);
  });

  it('a generate failure without a message shows the client\'s own text under "Sinkronisasi Gagal"', async () => {
    await page.locator('.ribbon-tab', { hasText: 'DDC & LABEL' }).click();
    await page.locator('.ribbon-commands button', { hasText: 'Struktur DDC' }).click();
    // By class: an open dialog hides the rest of the page from the accessibility tree.
    const button = page.locator('.generate-ddc', { hasText: 'Generate DDC Standar' });
    await button.click();
    await readDialog(page, 'Generate DDC Standar?');
    await page.locator('.swal2-confirm', { hasText: 'Ya, Generate' }).click();
    assert.deepEqual(await readDialog(page, 'Sinkronisasi Gagal'), {
      title: 'Sinkronisasi Gagal',
      text: 'Request failed with status code 500',
    });
    assert.equal(await button.isEnabled(), true);
    await pressDialogButton(page, 'OK');
  });
});
