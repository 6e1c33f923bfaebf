import assert from 'node:assert/strict';
import { afterEach, beforeEach, describe, it } from 'node:test';
import { signedInSuite, sparePool } from './browserSuite.js';
import { bookField, closeDialog, lendToPupil, memberField, openDesk, scan } from './deskSession.js';
import { frontCatalogue, nextListAnswer, openCatalogue, waitForRows } from './catalogSession.js';
import { readDialog } from './harness.js';

const BOOKS = '/modules/perpustakaan/books';

// Each case adds its own title and lends it to pupils of the demo school no other case uses.
describe('the copies of a title against the local service', () => {
  const suite = signedInSuite();
  const take = sparePool(suite, () => false);
  let page;
  let serial = 0;

  beforeEach(async () => {
    page = await suite.browser.newPage();
    await openDesk(page, suite.ui.url, suite.storage);
  });
  afterEach(async () => {
    await page?.close();
  });

  async function addTitle(copies) {
    serial += 1;
    const title = `Eksemplar Uji ${process.pid}-${serial}`;
    const callNumber = `899 QCX ${process.pid}${serial}`;
    const created = await suite.api('POST', BOOKS, { title, call_number: callNumber, total_copies: copies });
    assert.ok(created.status < 300, JSON.stringify(created.body));
    const found = (await suite.api('GET', `${BOOKS}?search=${encodeURIComponent(title)}`)).body.data[0];
    const numbers = (await suite.api('GET', `${BOOKS}/${found.id}/copies`)).body.data.map((copy) => copy.barcode);
    return { ...found, numbers };
  }

  async function openCopiesOf(book) {
    await openCatalogue(page);
    const answered = nextListAnswer(page);
    await frontCatalogue(page).locator('input[type=search]').fill(book.title);
    await answered;
    await waitForRows(page);
    await frontCatalogue(page).locator('.book-row', { hasText: book.title }).getByLabel('Lihat Eksemplar').click();
    await page.locator('.book-copies .copy-row').first().waitFor();
  }

  const copyRow = (barcode) => page.locator(`.book-copies .copy-row[data-barcode="${barcode}"]`);
  const statusOf = (barcode) => copyRow(barcode).locator('.copy-status');

  async function waitForStatus(barcode, label) {
    await page.waitForFunction(
      ([number, expected]) =>
        document.querySelector(`.book-copies .copy-row[data-barcode="${number}"] .copy-status`)?.textContent.trim() ===
        expected,
      [barcode, label],
    );
  }

  async function markCopy(barcode, status) {
    await copyRow(barcode).locator(`.copy-action[data-status="${status}"]`).click();
  }

  async function noticeGone() {
    await page.locator('.swal2-container').waitFor({ state: 'detached' });
  }

  it('shows where each copy is, marks copies damaged, withdrawn and back, and adds copies', async () => {
    const book = await addTitle(3);
    const pupil = take('members');
    const [lent, second, third] = book.numbers;
    const loan = await lendToPupil(suite.api, suite.service, pupil, book, { copy: lent });

    await openCopiesOf(book);
    assert.deepEqual(await page.locator('.book-copies .copy-barcode').allInnerTexts(), [lent, second, third]);
    assert.equal((await statusOf(lent).innerText()).trim(), 'Dipinjam');
    assert.match(await copyRow(lent).locator('.copy-holder').innerText(), new RegExp(`^${pupil.name}.* s\\.d\\. `));
    assert.equal((await statusOf(second).innerText()).trim(), 'Di rak');
    // A lent copy can only be reported lost.
    assert.deepEqual(await copyRow(lent).locator('.copy-action').allInnerTexts(), ['Tandai Hilang']);

    await copyRow(lent).locator('.copy-history-toggle').click();
    const history = await page.locator('.book-copies .copy-history-line').allInnerTexts();
    assert.equal(history.length, 1);
    assert.match(history[0], new RegExp(`^${pupil.name}.*belum kembali`));

    await markCopy(second, 'damaged');
    await waitForStatus(second, 'Rusak');
    await noticeGone();
    await markCopy(third, 'withdrawn');
    await readDialog(page, 'Keluarkan Eksemplar?');
    await closeDialog(page);
    await waitForStatus(third, 'Dikeluarkan');
    await noticeGone();
    await markCopy(second, 'available');
    await waitForStatus(second, 'Di rak');
    await noticeGone();

    await page.locator('.book-copies input[name="add-count"]').fill('2');
    await page.locator('.book-copies .add-copies').click();
    await page.locator('.book-copies .copy-row').nth(4).waitFor();
    await noticeGone();
    const copies = (await suite.api('GET', `${BOOKS}/${book.id}/copies`)).body.data;
    assert.deepEqual(
      copies.map((copy) => copy.status),
      ['borrowed', 'available', 'withdrawn', 'available', 'available'],
    );
    assert.equal(copies[0].loans[0].id, loan.id);

    // Closing the view reloads the page's counts: 3 on the shelf of the 4 still owned.
    const answered = nextListAnswer(page);
    await page.locator('.book-copies .close-copies').click();
    await answered;
    await waitForRows(page);
    assert.equal(
      (await frontCatalogue(page).locator('.book-row', { hasText: book.title }).locator('.copies').innerText()).trim(),
      '3 / 4',
    );
  });

  it('a lent copy marked lost closes its loan and charges its borrower the replacement charge', async () => {
    const book = await addTitle(1);
    const pupil = take('members');
    const charge = (await suite.api('GET', '/modules/perpustakaan/settings')).body.data.lost_copy_charge;
    assert.ok(charge > 0, 'the loan rules carry a replacement charge');
    const unpaid = async () =>
      (await suite.api('POST', '/modules/perpustakaan/qr/scan-member', { qr_content: pupil.nisn })).body.data.member
        .unpaid_fines_total;
    const before = await unpaid();
    const [copy] = book.numbers;
    const loan = await lendToPupil(suite.api, suite.service, pupil, book, { copy });

    await openCopiesOf(book);
    await markCopy(copy, 'lost');
    const question = await readDialog(page, 'Tandai Eksemplar Hilang?');
    assert.match(question.text, new RegExp(`sedang dipinjam ${pupil.name}`));
    await page.locator('.swal2-confirm').click();
    const notice = await readDialog(page, 'Status Eksemplar Diperbarui');
    assert.equal(
      notice.text,
      `Eksemplar ${copy} dicatat hilang; biaya penggantian Rp ${charge.toLocaleString('id-ID')} dibebankan kepada peminjamnya.`,
    );
    await waitForStatus(copy, 'Hilang');

    assert.equal(await unpaid(), before + charge);
    const closed = (
      await suite.api('GET', `/modules/perpustakaan/loans?member_id=${pupil.id}&per_page=100`)
    ).body.data.find((row) => row.id === loan.id);
    assert.equal(closed.status, 'returned');
    assert.equal(closed.fine_amount, charge);
  });

  it('the desk names who has each copy of a title with none on the shelf, nearest due date first', async () => {
    const book = await addTitle(2);
    const [early, late] = [take('members'), take('members')];
    const [first, second] = book.numbers;
    await lendToPupil(suite.api, suite.service, early, book, { copy: first, daysBack: 10 });
    await lendToPupil(suite.api, suite.service, late, book, { copy: second });
    const asking = take('members');

    await scan(page, memberField(page), asking.nisn);
    await page.locator('.member-name', { hasText: asking.name }).waitFor();
    await scan(page, bookField(page), book.call_number);
    await readDialog(page, 'Stok Buku Habis');
    const holders = await page.locator('.swal2-html-container .copy-holders li').allInnerTexts();
    assert.equal(holders.length, 2);
    assert.match(holders[0], new RegExp(`^${first}: ${early.name}`));
    assert.match(holders[1], new RegExp(`^${second}: ${late.name}`));
    const dueOf = (line) => line.slice(line.indexOf('jatuh tempo ') + 'jatuh tempo '.length);
    assert.equal(
      await page.locator('.swal2-html-container .nearest-due').innerText(),
      `Paling cepat kembali: ${dueOf(holders[0])}`,
    );
  });
});
