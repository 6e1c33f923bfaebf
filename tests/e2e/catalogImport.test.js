import assert from 'node:assert/strict';
import { afterEach, beforeEach, describe, it } from 'node:test';
import writeExcelFile from 'write-excel-file/node';
import { ean13CheckDigit } from '../../ui/tabs/labels/isbn.js';
import { signedInSuite } from './browserSuite.js';
import { openDesk } from './deskSession.js';
import { frontCatalogue, nextListAnswer, openCatalogue, pressDialogButton, waitForRows } from './catalogSession.js';

const BOOKS = '/modules/perpustakaan/books';
const HEADER = [
  'Judul Buku',
  'Pengarang',
  'Penerbit',
  'Tahun Terbit',
  'ISBN',
  'Klasifikasi DDC',
  'Nomor Panggil',
  'Jumlah Eksemplar',
];

// A run's own ISBNs: 978 + a random block + the row's serial, with the check digit worked out.
const isbnBlock = String(Math.floor(Math.random() * 9000) + 1000);
const isbnOf = (serial) => {
  const twelve = `978${isbnBlock}${String(serial).padStart(5, '0')}`;
  return twelve + ean13CheckDigit(twelve);
};
const wrongCheckDigit = (isbn) => isbn.slice(0, 12) + ((Number(isbn[12]) + 1) % 10);
const unique = (word) => `${word} ${Date.now()}${Math.floor(Math.random() * 1000)}`;

// Each faulty row with the fault the preview shows for it.
const faultyRows = new Map([
  [37, { change: { title: '' }, fault: 'Judul buku kosong' }],
  [88, { change: { isbn: wrongCheckDigit(isbnOf(88)) }, fault: 'ISBN tidak valid (angka pemeriksa salah)' }],
  [150, { change: { year: '20x5' }, fault: 'Tahun terbit harus empat angka' }],
  [222, { change: { copies: '0' }, fault: 'Jumlah eksemplar harus 1 sampai 50' }],
  [301, { change: { copies: '51' }, fault: 'Jumlah eksemplar harus 1 sampai 50' }],
  [405, { change: { ddc: 'fiksi' }, fault: 'Klasifikasi DDC harus tiga angka (mis. 813 atau 813.5)' }],
  [470, { change: { callNumber: '920 KAT' }, fault: 'Nomor panggil tidak diawali klasifikasi DDC 813' }],
]);

// 500 book rows under the header; the rows of `faultyRows` (by position from 1) break one rule each.
function catalogueRows(stamp) {
  const rows = [HEADER];
  for (let position = 1; position <= 500; position += 1) {
    const book = {
      title: `${stamp} Jilid ${position}`,
      isbn: isbnOf(position),
      year: String(1990 + (position % 30)),
      ddc: '813',
      callNumber: `813 KAT ${position}`,
      copies: String((position % 3) + 1),
      ...faultyRows.get(position)?.change,
    };
    rows.push([
      book.title,
      'Penulis Impor',
      'Penerbit Impor',
      book.year,
      book.isbn,
      book.ddc,
      book.callNumber,
      book.copies,
    ]);
  }
  return rows;
}

const csvOf = (rows) =>
  rows.map((cells) => cells.map((cell) => `"${String(cell).replaceAll('"', '""')}"`).join(',')).join('\r\n');

describe('catalogue import from a spreadsheet against the local service', () => {
  const suite = signedInSuite();
  let page;

  beforeEach(async () => {
    page = await suite.browser.newPage();
    await openDesk(page, suite.ui.url, suite.storage);
    await openCatalogue(page);
  });
  afterEach(async () => {
    await page?.close();
  });

  const panel = () => page.locator('.book-import');
  const total = (name) => panel().locator(`.total-${name}`).innerText();

  // The ribbon's import notice, its "Pilih Berkas…" and the system's file chooser given `file`.
  async function pickFile(file) {
    await page.locator('.ribbon-tab', { hasText: 'KATALOG BUKU' }).click();
    await page.locator('.ribbon-commands button', { hasText: 'Import Excel' }).click();
    await page.locator('.swal2-title', { hasText: 'Import Koleksi Buku Excel / CSV' }).waitFor();
    const chooser = page.waitForEvent('filechooser');
    await page.locator('.swal2-actions').getByRole('button', { name: 'Pilih Berkas…', exact: true }).click();
    await (await chooser).setFiles(file);
  }

  // pickFile, then the preview with the rows checked against the catalogue.
  async function chooseFile(file) {
    await pickFile(file);
    await panel().waitFor();
    await panel().locator('.import-status').waitFor({ state: 'detached' });
  }

  // Every value the progress bar takes from now on, in order.
  function recordProgress() {
    return page.evaluate(() => {
      window.progressSeen = [];
      new MutationObserver(() => {
        const value = document.querySelector('.import-progress')?.getAttribute('aria-valuenow');
        if (value !== undefined && value !== null && window.progressSeen.at(-1) !== Number(value)) {
          window.progressSeen.push(Number(value));
        }
      }).observe(document.body, { subtree: true, childList: true, attributes: true });
    });
  }

  async function titlesMatching(text) {
    return (await suite.api('GET', `${BOOKS}?per_page=100&search=${encodeURIComponent(text)}`)).body;
  }

  async function copiesOf(text) {
    const { body } = await suite.api('GET', `${BOOKS}?per_page=100&search=${encodeURIComponent(text)}`);
    let copies = body.meta.total > 0 ? 0 : null;
    for (let page = 1; page <= body.meta.last_page; page += 1) {
      const rows = (await suite.api('GET', `${BOOKS}?per_page=100&page=${page}&search=${encodeURIComponent(text)}`))
        .body.data;
      copies += rows.reduce((sum, book) => sum + book.total_copies, 0);
    }
    return copies;
  }

  it('a CSV of 500 rows with 7 faulty ones: the preview shows the faults, the import adds 493 titles and their copies once', async () => {
    const stamp = unique('Katalog Impor');
    const rows = catalogueRows(stamp);
    const file = { name: 'katalog-sekolah.csv', mimeType: 'text/csv', buffer: Buffer.from(csvOf(rows)) };
    const soundCopies = rows
      .slice(1)
      .filter((_, index) => !faultyRows.has(index + 1))
      .reduce((sum, cells) => sum + Number(cells[7]), 0);

    await chooseFile(file);
    assert.equal(await total('rows'), '500');
    assert.equal(await total('sound'), '493');
    assert.equal(await total('faulty'), '7');
    assert.equal(await total('copies'), String(soundCopies));
    const shownFaults = await panel()
      .locator('.import-row-faulty')
      .evaluateAll((trs) =>
        trs.map((tr) => [tr.cells[0].innerText.trim(), tr.querySelector('.import-fault').innerText]),
      );
    // The header is the sheet's row 1, so the book at position p is row p + 1.
    assert.deepEqual(
      shownFaults,
      [...faultyRows].map(([position, { fault }]) => [String(position + 1), fault]),
    );
    const faultColour = await panel()
      .locator('.import-fault')
      .first()
      .evaluate((cell) => getComputedStyle(cell).color);
    assert.equal(faultColour, 'rgb(220, 38, 38)');

    await recordProgress();
    const listed = nextListAnswer(page);
    await panel().getByRole('button', { name: 'Impor 493 Buku', exact: true }).click();
    await page.locator('.swal2-title', { hasText: 'Impor Selesai' }).waitFor();
    const dialog = page.locator('.import-result');
    assert.equal(await dialog.locator('.titles-added').innerText(), '493');
    assert.equal(await dialog.locator('.copies-added').innerText(), String(soundCopies));
    const refused = await dialog.locator('.import-refused li').allInnerTexts();
    assert.deepEqual(
      refused,
      [...faultyRows].map(([position, { fault }]) => `Baris ${position + 1}: ${fault}`),
    );
    const progress = await page.evaluate(() => window.progressSeen);
    assert.equal(progress[0], 0);
    assert.equal(progress.at(-1), 493);
    assert.ok(
      progress.some((value) => value > 0 && value < 493),
      `the bar stood between start and end: ${progress}`,
    );
    assert.deepEqual(
      progress,
      [...progress].sort((a, b) => a - b),
    );
    await pressDialogButton(page, 'OK');
    await listed;

    const found = await titlesMatching(stamp);
    assert.equal(found.meta.total, 493);
    assert.equal(await copiesOf(stamp), soundCopies);
    // The catalogue's own search finds them.
    const searched = nextListAnswer(page);
    await frontCatalogue(page).locator('input[type=search]').fill(`${stamp} Jilid 499`);
    await searched;
    await waitForRows(page);
    assert.deepEqual(await frontCatalogue(page).locator('.book-title').allInnerTexts(), [`${stamp} Jilid 499`]);

    // The same file again: every row is known, and nothing is added.
    await chooseFile(file);
    assert.equal(await total('already'), '493');
    assert.equal(
      await panel().locator('.import-row:not(.import-row-faulty) .import-note').first().innerText(),
      'Sudah diimpor dari berkas ini',
    );
    await panel().getByRole('button', { name: 'Impor 493 Buku', exact: true }).click();
    await page.locator('.swal2-title', { hasText: 'Tidak Ada Buku Baru' }).waitFor();
    assert.match(
      await page.locator('.import-result').innerText(),
      /Tidak ada judul maupun eksemplar baru yang ditambahkan\. 493 baris berkas ini sudah diimpor sebelumnya\./,
    );
    await pressDialogButton(page, 'OK');
    assert.equal((await titlesMatching(stamp)).meta.total, 493);
    assert.equal(await copiesOf(stamp), soundCopies);
  });

  it('an XLSX workbook: a row whose ISBN is in the catalogue adds copies to that title, said in the preview', async () => {
    const stamp = unique('Buku Kerja');
    const known = `${stamp} Lama`;
    const knownIsbn = isbnOf(90001);
    const created = await suite.api('POST', BOOKS, { title: known, isbn: knownIsbn, total_copies: 2 });
    assert.equal(created.status, 201);
    const workbook = await writeExcelFile([
      HEADER,
      [`${stamp} Baru`, 'Penulis', 'Penerbit', 2021, isbnOf(90002), '599', '599 BUK', 2],
      [`${known} (cetak ulang)`, 'Penulis', 'Penerbit', 2022, knownIsbn, '', '', 3],
    ]).toBuffer();

    await chooseFile({
      name: 'katalog.xlsx',
      mimeType: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
      buffer: workbook,
    });
    assert.equal(await total('sound'), '2');
    assert.equal(await total('adds-copies'), '1');
    assert.deepEqual(await panel().locator('.import-note').allInnerTexts(), [
      'Judul baru',
      `ISBN sudah ada di katalog: menambah eksemplar "${known}"`,
    ]);

    await panel().getByRole('button', { name: 'Impor 2 Buku', exact: true }).click();
    await page.locator('.swal2-title', { hasText: 'Impor Selesai' }).waitFor();
    assert.match(
      await page.locator('.import-result').innerText(),
      /1 judul baru dan 5 eksemplar ditambahkan ke katalog\.\s*1 judul yang sudah ada mendapat eksemplar tambahan\./,
    );
    await pressDialogButton(page, 'OK');
    const titles = (await titlesMatching(stamp)).data.map((book) => [book.title, book.total_copies]);
    assert.deepEqual(titles.sort(), [
      [`${stamp} Baru`, 2],
      [known, 5],
    ]);
  });

  it('a file without a title column is refused as a whole with the reason', async () => {
    await pickFile({ name: 'anggota.csv', mimeType: 'text/csv', buffer: Buffer.from('Nama,NISN\nSiti,0012345678\n') });
    await page.locator('.swal2-title', { hasText: 'Berkas Tidak Dapat Diimpor' }).waitFor();
    assert.equal(
      await page.locator('.swal2-html-container').innerText(),
      'Kolom "Judul" tidak ditemukan pada baris judul kolom. Baris pertama berkas harus memuat nama kolom.',
    );
    await pressDialogButton(page, 'OK');
    assert.equal(await panel().count(), 0);
  });
});
