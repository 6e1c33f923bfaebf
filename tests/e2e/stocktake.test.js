import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { browserSuite } from './browserSuite.js';
import { serviceApi, signedInStorage } from './deskSession.js';
import { demoSchool, openWithStorage, postToService, readDialog, startLocalService } from './harness.js';
import { ribbonCommand } from './workViews.js';

// A large school cut down to 400 titles (about a thousand copies, forty titles a class): the full
// one takes a minute to seed, and a class of it is counted by scanning every copy in the browser.
const LARGE_SCHOOL = { code: `${demoSchool.code}-BESAR`, name: `${demoSchool.name} (Sekolah Besar)` };
const TITLES = 400;
const BOOKS = '/modules/perpustakaan/books';

async function copiesOfClass(api, ddcClass) {
  const copies = [];
  for (let page = 1; ; page += 1) {
    const answer = await api('GET', `${BOOKS}?ddc_class=${ddcClass}&per_page=100&page=${page}`);
    for (const title of answer.body.data) {
      const own = (await api('GET', `${BOOKS}/${title.id}/copies`)).body.data;
      copies.push(...own.map((copy) => ({ barcode: copy.barcode, status: copy.status })));
    }
    if (page >= (answer.body.meta?.last_page ?? 1)) return copies;
  }
}

describe('a stock-take of one DDC class of the large school', () => {
  const suite = browserSuite({
    startService: () =>
      startLocalService({
        args: ['--seed-demo', 'large', '--seed-large-titles', String(TITLES)],
        startTimeoutMs: 120000,
      }),
  });
  let api;
  let storage;
  const pages = [];

  before(async () => {
    const login = await postToService(suite.service.apiUrl, '/perpustakaan/desktop/login', {
      school_identifier: LARGE_SCHOOL.code,
      api_token: demoSchool.apiToken,
      login: demoSchool.login,
      password: demoSchool.password,
    });
    assert.equal(login.status, 200, JSON.stringify(login.body));
    api = serviceApi(suite.service.apiUrl, login.body.data);
    storage = {
      ...signedInStorage(suite.service.apiUrl, login.body.data),
      kawira_school_code: LARGE_SCHOOL.code,
      kawira_school_name: LARGE_SCHOOL.name,
    };
  });
  after(async () => {
    for (const page of pages) await page.close();
  });

  async function counterPage() {
    const page = await suite.browser.newPage();
    pages.push(page);
    await openWithStorage(page, suite.ui.url, storage);
    await page.locator('.circulation-desk').waitFor();
    await ribbonCommand(page, 'KATALOG BUKU', 'Stok Opname');
    await page.locator('.stocktake-start').waitFor();
    return page;
  }

  async function scanEach(page, barcodes) {
    const field = page.locator('input[name=stocktake-code]');
    for (const barcode of barcodes) {
      await field.fill(barcode);
      await field.press('Enter');
      await page.locator(`.stocktake-row[data-barcode="${barcode}"]`).waitFor();
    }
  }

  const sectionBarcodes = (page, key) =>
    page
      .locator(`.stocktake-section[data-section="${key}"] .stocktake-report-row`)
      .evaluateAll((rows) => rows.map((row) => row.dataset.barcode));

  it('reports exactly the copies left on the shelf, the one on loan and the one out of place', async () => {
    const inClass = await copiesOfClass(api, '500');
    const onShelf = inClass.filter((copy) => copy.status === 'available').map((copy) => copy.barcode);
    const lent = inClass.find((copy) => copy.status === 'borrowed')?.barcode;
    const stray = (await copiesOfClass(api, '600')).find((copy) => copy.status === 'available').barcode;
    assert.ok(onShelf.length > 20 && lent, `class 500 has copies on the shelf and one on loan: ${inClass.length}`);
    const hidden = [onShelf[3], onShelf[10], onShelf[onShelf.length - 2]];
    const toScan = onShelf.filter((barcode) => !hidden.includes(barcode));
    const half = Math.floor(toScan.length / 2);

    // The first counter starts the class, scans half of it and pauses.
    const first = await counterPage();
    await first.locator('select[name=stocktake-scope]').selectOption('class');
    await first.locator('select[name=stocktake-scope-value]').selectOption('500');
    await first.locator('.stocktake-begin').click();
    await first.locator('.stocktake-scanning').waitFor();
    assert.equal(await first.locator('.stocktake-progress').innerText(), `0 / ${onShelf.length} eksemplar`);
    await scanEach(first, toScan.slice(0, half));
    assert.equal(await first.locator('.stocktake-progress').innerText(), `${half} / ${onShelf.length} eksemplar`);
    await first.locator('.stocktake-pause').click();
    assert.equal((await readDialog(first, 'Stok Opname Dijeda')).title, 'Stok Opname Dijeda');
    await first.locator('.stocktake-session').first().waitFor();

    // Another counter, a fresh page, finds the paused session and goes on.
    const second = await counterPage();
    const paused = second.locator('.stocktake-session', { hasText: 'Kelas DDC 500' });
    assert.match(await paused.innerText(), new RegExp(`Dijeda · ${half} / ${onShelf.length} eksemplar`));
    await paused.locator('.stocktake-resume').click();
    await second.locator('.stocktake-scanning').waitFor();
    assert.equal(await second.locator('.stocktake-row').count(), half);
    await scanEach(second, toScan.slice(half));
    await scanEach(second, [lent, stray]);
    const strayRow = second.locator(`.stocktake-row[data-barcode="${stray}"]`);
    assert.match(
      await strayRow.locator('.stocktake-finding').first().innerText(),
      /^Salah tempat: milik Kelas DDC 600/,
    );
    assert.equal(await second.locator(`.stocktake-row[data-barcode="${lent}"] [data-finding="on_loan"]`).count(), 1);
    // A copy scanned again counts once.
    const field = second.locator('input[name=stocktake-code]');
    await field.fill(toScan[0]);
    await field.press('Enter');
    await second.locator('.stocktake-note', { hasText: `${toScan[0]} sudah dipindai` }).waitFor();
    assert.equal(
      await second.locator('.stocktake-progress').innerText(),
      `${toScan.length} / ${onShelf.length} eksemplar`,
    );

    await second.locator('.stocktake-report').click();
    await second.locator('.stocktake-result').waitFor();
    assert.deepEqual(await sectionBarcodes(second, 'not_seen'), [...hidden].sort());
    assert.deepEqual(await sectionBarcodes(second, 'on_loan'), [lent]);
    assert.deepEqual(await sectionBarcodes(second, 'out_of_place'), [stray]);
    assert.deepEqual(await sectionBarcodes(second, 'found'), []);

    await second.locator('.stocktake-finish').click();
    const question = await readDialog(second, 'Selesaikan Stok Opname?');
    assert.equal(question.text, '3 eksemplar yang tidak ditemukan akan dicatat hilang (tanpa biaya).');
    await second.locator('.swal2-confirm').click();
    const done = await readDialog(second, 'Stok Opname Selesai');
    assert.equal(done.text, 'Stok opname selesai; 3 eksemplar tidak ditemukan dicatat hilang.');
    await second.locator('.stocktake-close').waitFor();
    assert.deepEqual(await sectionBarcodes(second, 'not_seen'), [...hidden].sort());
    const afterwards = await copiesOfClass(api, '500');
    const statusOf = (barcode) => afterwards.find((copy) => copy.barcode === barcode).status;
    assert.deepEqual(hidden.map(statusOf), ['lost', 'lost', 'lost']);
    assert.equal(statusOf(toScan[0]), 'available');
  });
});
