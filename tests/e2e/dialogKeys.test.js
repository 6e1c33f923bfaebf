import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, sparePool } from './browserSuite.js';
import { readDialog } from './harness.js';
import { bookField, memberField, scan } from './deskSession.js';

// The keys of the desk's dialogs as an operator and a scanner press them: the Enter that closes
// a refusal must not scan the refused code again, and a code read while a dialog is open is kept.
describe('keys at the desk while a dialog is open', () => {
  const suite = signedInSuite();
  const take = sparePool(suite, (book) => book.available_copies >= 1 && book.barcode);

  // Counts the dialogs that open and the lookups sent, from the page's start.
  async function watchedDesk(t) {
    const page = await suite.deskPage({ closedAfter: t });
    await page.evaluate(() => {
      window.dialogsOpened = 0;
      new MutationObserver((changes) => {
        for (const change of changes) {
          for (const node of change.addedNodes) {
            if (node.classList?.contains('swal2-container')) window.dialogsOpened += 1;
          }
        }
      }).observe(document.body, { childList: true });
    });
    const lookups = { member: 0, book: 0 };
    page.on('request', (request) => {
      if (request.url().endsWith('/qr/scan-member')) lookups.member += 1;
      if (request.url().endsWith('/qr/scan-book')) lookups.book += 1;
    });
    return { page, lookups };
  }

  // The dialog has gone, the refused code is selected in its field, and two frames have been drawn
  // since: a scan set off by the Enter's release would have opened its dialog or sent its lookup.
  async function closedWithEnter(page, fieldName) {
    await page.keyboard.press('Enter');
    await page.waitForFunction((name) => {
      const field = document.activeElement;
      return (
        document.querySelector('.swal2-container') === null &&
        field?.name === name &&
        field.value !== '' &&
        field.selectionStart === 0 &&
        field.selectionEnd === field.value.length
      );
    }, fieldName);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  }

  it('Enter on "Anggota Tidak Dikenali", "Buku Tidak Ditemukan" and the quota refusal closes it for good', async (t) => {
    const { page, lookups } = await watchedDesk(t);
    const member = take('members');

    await scan(page, memberField(page), 'KARTU-TIDAK-ADA-9');
    await readDialog(page, 'Anggota Tidak Dikenali');
    await closedWithEnter(page, 'memberCode');
    assert.deepEqual([await page.evaluate(() => window.dialogsOpened), lookups.member], [1, 1]);

    await scan(page, memberField(page), member.nisn);
    await page.locator('.member-name', { hasText: member.name }).waitFor();
    await scan(page, bookField(page), 'BUKU-TIDAK-ADA-9');
    await readDialog(page, 'Buku Tidak Ditemukan');
    await closedWithEnter(page, 'bookCode');
    assert.equal(await page.evaluate(() => window.dialogsOpened), 2);
    const bookLookups = lookups.book;

    const [, quota] = (await page.locator('.loans-tile p').nth(1).innerText()).match(/^\d+ \/ (\d+)$/);
    for (let i = 0; i < Number(quota); i += 1) {
      const book = take('books');
      await scan(page, bookField(page), book.barcode);
      await page.locator('.basket-row', { hasText: book.title }).waitFor();
    }
    await scan(page, bookField(page), take('books').barcode);
    await readDialog(page, 'Batas Kuota Pinjam Tercapai');
    await closedWithEnter(page, 'bookCode');
    assert.equal(await page.evaluate(() => window.dialogsOpened), 3);
    assert.equal(lookups.book, bookLookups + Number(quota));
  });

  it('a book read while a refusal is open is added once the refusal has gone', async (t) => {
    const { page } = await watchedDesk(t);
    const [member, book] = [take('members'), take('books')];
    await scan(page, memberField(page), member.nisn);
    await page.locator('.member-name', { hasText: member.name }).waitFor();
    await scan(page, bookField(page), 'BUKU-TIDAK-ADA-8');
    await readDialog(page, 'Buku Tidak Ditemukan');
    await page.keyboard.type(book.barcode);
    await page.keyboard.press('Enter');
    await page.locator('.basket-row', { hasText: book.title }).waitFor();
    assert.equal(await bookField(page).inputValue(), '');
    assert.equal(await page.locator('.swal2-container').count(), 0);
    assert.equal(await page.evaluate(() => window.dialogsOpened), 1);
  });
});
