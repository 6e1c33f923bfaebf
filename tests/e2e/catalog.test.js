import assert from 'node:assert/strict';
import { afterEach, beforeEach, describe, it } from 'node:test';
import { bookRecord } from '../../ui/api/records.js';
import { signedInSuite } from './browserSuite.js';
import { openDesk } from './deskSession.js';
import {
  frontCatalogue,
  nextListAnswer,
  openCatalogue,
  pressDialogButton,
  recordListRequests,
  rowCells,
  waitForRows,
  workspaceState,
} from './catalogSession.js';
import { readDialog } from './harness.js';

const BOOKS = '/modules/perpustakaan/books';

describe('book catalogue against the local service', () => {
  const suite = signedInSuite();
  let page;

  beforeEach(async () => {
    page = await suite.browser.newPage();
    await page.addInitScript(() => {
      window.openedWindows = [];
      const open = window.open.bind(window);
      window.open = (...args) => {
        window.openedWindows.push(args);
        return open(...args);
      };
    });
    await openDesk(page, suite.ui.url, suite.storage);
    await openCatalogue(page);
  });
  afterEach(async () => {
    await page?.close();
  });

  const catalogue = () => frontCatalogue(page);
  const searchField = () => catalogue().locator('input[type=search]');
  const pager = () => catalogue().locator('.pager-position').innerText();
  const pagerButton = (name) => catalogue().getByRole('button', { name, exact: true });
  const popup = () => page.locator('.swal2-popup');
  const formField = (name) => popup().locator(`[name="${name}"]`);
  const unique = (word) => `${word} ${Date.now()}${Math.floor(Math.random() * 1000)}`;

  async function search(text) {
    const answered = nextListAnswer(page);
    await searchField().fill(text);
    await answered;
    await waitForRows(page);
  }

  async function turnPage(name) {
    const answered = nextListAnswer(page);
    await pagerButton(name).click();
    await answered;
    await waitForRows(page);
  }

  // A notice has a title only and closes itself.
  async function noticeShown(title) {
    await page.locator('.swal2-title', { hasText: title }).waitFor();
    await page.locator('.swal2-container').waitFor({ state: 'detached' });
  }

  async function titlesFound(text) {
    return (await suite.api('GET', `${BOOKS}?per_page=100&search=${encodeURIComponent(text)}`)).body.data;
  }

  it('typing sends one search 350 ms after the last letter; emptying the field sends one without it', async () => {
    const seen = recordListRequests(page);
    let answered = nextListAnswer(page);
    // Letter by letter within one task: a quick typist, however busy the test machine is.
    await searchField().evaluate((field) => {
      for (let end = 1; end <= 'laskar'.length; end += 1) {
        field.value = 'laskar'.slice(0, end);
        field.dispatchEvent(new Event('input', { bubbles: true }));
      }
    });
    await answered;
    await waitForRows(page);
    assert.deepEqual(seen, [{ page: '1', per_page: '15', search: 'laskar' }]);
    assert.ok((await rowCells(page)).some((cells) => cells[2].startsWith('Laskar Pelangi')));

    seen.length = 0;
    answered = nextListAnswer(page);
    await searchField().fill('');
    await answered;
    await waitForRows(page);
    assert.deepEqual(seen, [{ page: '1', per_page: '15' }]);
    assert.equal((await rowCells(page)).length, 15);
  });

  it('choosing "800 Kesusastraan" on page 3 loads page 1 of class 800 with the search text kept', async () => {
    const { body } = await suite.api('GET', `${BOOKS}?per_page=15&search=a`);
    assert.ok(body.meta.last_page >= 3, 'the demo data has three pages of titles with an a');
    await search('a');
    await turnPage('Selanjutnya');
    await turnPage('Selanjutnya');
    assert.match(await pager(), /^Halaman 3 dari \d+$/);

    const seen = recordListRequests(page);
    const answered = nextListAnswer(page);
    await catalogue().locator('select[name=ddcFilter]').selectOption({ label: '800 Kesusastraan' });
    await answered;
    await waitForRows(page);
    assert.deepEqual(seen, [{ page: '1', per_page: '15', search: 'a', ddc_class: '800' }]);
    assert.match(await pager(), /^Halaman 1 dari \d+$/);
    for (const cells of await rowCells(page)) assert.match(cells[1], /^8/);
  });

  it('page 2 numbers its rows from 16', async () => {
    await turnPage('Selanjutnya');
    const numbers = (await rowCells(page)).map((cells) => Number(cells[0]));
    assert.equal(numbers[0], 16);
    assert.deepEqual(
      numbers,
      numbers.map((_, i) => 16 + i),
    );
    assert.equal(await pagerButton('Sebelumnya').isEnabled(), true);
  });

  it('a title added is listed by the service; an edit leaves its ISBN and shelf place as added', async () => {
    const title = unique('Uji Tambah');
    await catalogue().getByRole('button', { name: 'Tambah Judul Buku' }).click();
    await readDialog(page, 'Tambah Judul Buku Baru');
    assert.equal(await formField('total_copies').inputValue(), '1');
    await formField('title').fill(`  ${title} `);
    await formField('author').fill('Penulis Uji');
    await formField('publisher').fill('Penerbit Uji');
    await formField('call_number').fill('813.01 UJI t');
    await formField('ddc_code').fill('813');
    await formField('total_copies').fill('2');
    await formField('isbn').fill('978-602-0000-11-1');
    await formField('shelf_location').fill('Rak Z-09');
    await popup().getByRole('button', { name: 'Simpan Buku' }).click();
    await noticeShown('Buku Berhasil Ditambahkan');

    const [added] = await titlesFound(title);
    const stored = [
      'title',
      'author',
      'publisher',
      'call_number',
      'ddc_code',
      'total_copies',
      'isbn',
      'shelf_location',
    ];
    assert.deepEqual(Object.fromEntries(stored.map((key) => [key, added[key]])), {
      title,
      author: 'Penulis Uji',
      publisher: 'Penerbit Uji',
      call_number: '813.01 UJI t',
      ddc_code: '813',
      total_copies: 2,
      isbn: '978-602-0000-11-1',
      shelf_location: 'Rak Z-09',
    });

    const bodies = [];
    page.on('request', (request) => {
      if (request.method() === 'PUT') bodies.push(request.postDataJSON());
    });
    await search(title);
    await catalogue().locator('.book-row').getByRole('button', { name: 'Edit Buku' }).click();
    await readDialog(page, 'Edit Data Buku');
    assert.equal(await formField('title').inputValue(), title);
    assert.equal(await formField('call_number').inputValue(), '813.01 UJI t');
    assert.equal(await formField('total_copies').inputValue(), '2');
    assert.equal(await popup().locator('[name=isbn], [name=shelf_location]').count(), 0);
    await formField('author').fill('Penulis Baru');
    await popup().getByRole('button', { name: 'Perbarui Data' }).click();
    await noticeShown('Buku Berhasil Diperbarui');
    await waitForRows(page);

    assert.deepEqual(bodies, [
      {
        title,
        author: 'Penulis Baru',
        publisher: 'Penerbit Uji',
        call_number: '813.01 UJI t',
        ddc_code: '813',
        total_copies: 2,
      },
    ]);
    const [edited] = await titlesFound(title);
    assert.equal(edited.author, 'Penulis Baru');
    assert.equal(edited.isbn, '978-602-0000-11-1');
    assert.equal(edited.shelf_location, 'Rak Z-09');
    assert.equal((await rowCells(page))[0][3], 'Penulis Baru\nPenerbit Uji');
  });

  it('an empty title keeps the add dialog open and sends nothing', async () => {
    const posts = [];
    page.on('request', (request) => {
      if (request.method() === 'POST' && request.url().includes(BOOKS)) posts.push(request.url());
    });
    await catalogue().getByRole('button', { name: 'Tambah Judul Buku' }).click();
    await readDialog(page, 'Tambah Judul Buku Baru');
    await formField('title').fill('   ');
    await formField('author').fill('Tanpa Judul');
    await popup().getByRole('button', { name: 'Simpan Buku' }).click();
    await page.locator('.swal2-validation-message', { hasText: 'Judul buku wajib diisi' }).waitFor();
    assert.equal(await popup().isVisible(), true);
    assert.equal(await formField('author').inputValue(), 'Tanpa Judul');
    await pressDialogButton(page, 'Batal');
    assert.deepEqual(posts, []);
  });

  it('a copy count of 0 is sent as typed and the service refusal shows under "Gagal Menyimpan"', async () => {
    const title = unique('Uji Nol');
    const refusal = await suite.api('POST', BOOKS, { title, total_copies: 0 });
    assert.equal(refusal.status >= 400, true);
    await catalogue().getByRole('button', { name: 'Tambah Judul Buku' }).click();
    await readDialog(page, 'Tambah Judul Buku Baru');
    await formField('title').fill(title);
    await formField('total_copies').fill('0');
    await popup().getByRole('button', { name: 'Simpan Buku' }).click();
    assert.deepEqual(await readDialog(page, 'Gagal Menyimpan'), {
      title: 'Gagal Menyimpan',
      text: refusal.body.message,
    });
    await pressDialogButton(page, 'OK');
    assert.deepEqual(await titlesFound(title), []);
  });

  it('deleting the only title of the last page shows the same page empty; "Sebelumnya" leads back', async () => {
    const word = unique('Hapus').replace(' ', '');
    for (let i = 1; i <= 16; i += 1) {
      const answer = await suite.api('POST', BOOKS, {
        title: `${word} ${String(i).padStart(2, '0')}`,
        total_copies: 1,
      });
      assert.equal(answer.status, 201);
    }
    await search(word);
    assert.equal(await pager(), 'Halaman 1 dari 2');
    await turnPage('Selanjutnya');
    const [[, , titleCell]] = await rowCells(page);
    const title = titleCell.split('\n')[0];

    await catalogue().locator('.book-row').getByRole('button', { name: 'Hapus Buku' }).click();
    const question = await readDialog(page, 'Hapus Koleksi Buku?');
    assert.equal(question.text, `Apakah Anda yakin ingin menghapus "${title}" beserta seluruh eksemplarnya?`);
    const seen = recordListRequests(page);
    const answered = nextListAnswer(page);
    await pressDialogButton(page, 'Ya, Hapus');
    await answered;
    await waitForRows(page);
    assert.deepEqual(seen, [{ page: '2', per_page: '15', search: word }]);
    assert.equal(
      await catalogue().locator('.table-empty-row').innerText(),
      'Tidak ada koleksi buku yang sesuai dengan pencarian.',
    );
    assert.equal(await pager(), 'Halaman 2 dari 1');
    assert.match(await catalogue().locator('.total-count').innerText(), /^Total Koleksi: 15 Judul$/);

    await turnPage('Sebelumnya');
    assert.equal(await pager(), 'Halaman 1 dari 1');
    assert.equal((await rowCells(page)).length, 15);
  });

  it('a title with copies out on loan is not deleted; the service says why under "Gagal Menghapus"', async () => {
    const all = (await suite.api('GET', `${BOOKS}?per_page=100`)).body.data;
    const lent = all.find((book) => book.available_copies < book.total_copies && book.isbn);
    assert.ok(lent, 'the demo data has a title with a copy on loan');
    const refusal = await suite.api('DELETE', `${BOOKS}/${lent.id}`);
    assert.equal(refusal.status, 409);

    await search(lent.isbn);
    await catalogue().locator('.book-row').getByRole('button', { name: 'Hapus Buku' }).click();
    await readDialog(page, 'Hapus Koleksi Buku?');
    await page.locator('.swal2-confirm').click();
    assert.deepEqual(await readDialog(page, 'Gagal Menghapus'), {
      title: 'Gagal Menghapus',
      text: refusal.body.message,
    });
    await pressDialogButton(page, 'OK');
    assert.equal((await titlesFound(lent.isbn)).length, 1);
  });

  it('the label button opens "Cetak Label & Barcode" with the book', async () => {
    const [first] = (await suite.api('GET', `${BOOKS}?per_page=15&page=1`)).body.data;
    await catalogue().locator('.book-row').first().getByRole('button', { name: 'Cetak Label Punggung Buku' }).click();
    await page.locator('.document-tab-active', { hasText: 'Cetak Label & Barcode' }).waitFor();
    const { tabs, activeTabId } = await workspaceState(page);
    const labels = tabs.find((tab) => tab.id === activeTabId);
    assert.deepEqual(
      { id: labels.id, title: labels.title, icon: labels.icon, component: labels.component, closable: labels.closable },
      { id: 'labels', title: 'Cetak Label & Barcode', icon: 'fa-tags', component: 'BookLabelPrintTab', closable: true },
    );
    assert.equal(labels.params.bookId, first.id);
    assert.deepEqual(labels.params.book, bookRecord(first));
  });

  it('with two catalogue tabs one ribbon export opens the export once, also from another tab', async () => {
    await page.locator('.tab-new').click();
    await page.locator('.document-tab-active', { hasText: 'Koleksi Buku Baru' }).waitFor();
    await waitForRows(page);
    assert.equal(await page.locator('.books-catalog').count(), 2);

    const exported = page.context().waitForEvent('response', (response) => response.url().endsWith(`${BOOKS}/export`));
    await page.locator('.ribbon-tab', { hasText: 'KATALOG BUKU' }).click();
    await page.locator('.ribbon-commands button', { hasText: 'Ekspor CSV / Excel' }).click();
    const answer = await exported;
    assert.equal(answer.status(), 200);
    assert.match(answer.headers()['content-type'], /^text\/csv/);
    assert.deepEqual(await page.evaluate(() => window.openedWindows), [
      [`${suite.service.apiUrl}${BOOKS}/export`, '_blank', 'noopener'],
    ]);

    // With the desk in front the catalogue last in front takes the command, once.
    await page.locator('.document-tab', { hasText: 'Meja Sirkulasi' }).click();
    await page.locator('.ribbon-tab', { hasText: 'KATALOG BUKU' }).click();
    await page.locator('.ribbon-commands button', { hasText: 'Ekspor CSV / Excel' }).click();
    assert.equal((await page.evaluate(() => window.openedWindows)).length, 2);

    await page.locator('.ribbon-commands button', { hasText: 'Import Excel' }).click();
    assert.deepEqual(await readDialog(page, 'Import Koleksi Buku Excel / CSV'), {
      title: 'Import Koleksi Buku Excel / CSV',
      text: 'Fitur import massal buku perpustakaan via spreadsheet standar Kemendikbudristek.',
    });
    await pressDialogButton(page, 'OK');
  });
});
