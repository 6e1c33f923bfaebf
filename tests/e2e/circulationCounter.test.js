import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, sparePool } from './browserSuite.js';
import { demoSchool, openWithStorage, readDialog, waitForWorkspace } from './harness.js';
import { bookField, closeDialog, lendToPupil, memberField, quickReturn, scan } from './deskSession.js';

// The counter's surprises seen against the local service, each as a case of its own: every case
// takes members and books that no other case uses and opens its own page, so the cases pass
// alone and in any order.
describe('the counter without surprises', () => {
  const suite = signedInSuite();
  const take = sparePool(suite, (b) => b.total_copies === 2 && b.available_copies === 2);

  const lend = (member, book, options) => lendToPupil(suite.api, suite.service, member, book, options);

  async function loansOf(query) {
    return (await suite.api('GET', `/modules/perpustakaan/loans?${new URLSearchParams({ per_page: '100', ...query })}`))
      .body.data;
  }

  // The two copies of a title, learnt by lending both and taking them back.
  async function copiesOf(book) {
    const holder = take('members');
    const loans = [await lend(holder, book), await lend(holder, book)];
    for (const loan of loans)
      await suite.api('POST', `/modules/perpustakaan/loans/${loan.id}/return`, { condition: 'good', fine_amount: 0 });
    return loans.map((loan) => loan.copy_barcode);
  }

  it('with two tabs open, one F10 lends the basket once', async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    const [member, book] = [take('members'), take('books')];
    await scan(page, memberField(page), member.nisn);
    await scan(page, bookField(page), book.barcode);
    await page.locator('.tab-new').click();
    await page.locator('.document-tab').nth(1).waitFor();
    await page.keyboard.press('F10');
    await readDialog(page, 'Peminjaman Berhasil!');
    await closeDialog(page);
    const loans = await loansOf({ book_id: String(book.id) });
    assert.deepEqual(
      loans.map((loan) => loan.borrower_id),
      [member.id],
    );
  });

  it("the quick return of one copy among two closes that copy's loan only and names its borrower and fine", async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    const [late, onTime, book] = [take('members'), take('members'), take('books')];
    const lateLoan = await lend(late, book, { daysBack: 11 });
    const onTimeLoan = await lend(onTime, book);
    assert.notEqual(lateLoan.copy_barcode, onTimeLoan.copy_barcode);
    await quickReturn(page, lateLoan.copy_barcode);
    await readDialog(page, 'Denda Keterlambatan');
    await page.getByRole('button', { name: 'Catat sebagai Tunggakan' }).click();
    await readDialog(page, 'Pengembalian Berhasil!');
    const [returned] = (await loansOf({ book_id: String(book.id) })).filter((loan) => loan.id === lateLoan.id);
    assert.equal(returned.status, 'returned');
    assert.ok(returned.fine_amount > 0, 'the service charged a late fine');
    assert.equal(await page.locator('.return-borrower').innerText(), `Peminjam: ${late.name}`);
    const fine = `Rp ${returned.fine_amount.toLocaleString('id-ID')}`;
    assert.equal(
      await page.locator('.return-fine').innerText(),
      `Terlambat ${returned.days_late} hari. Denda ${fine} dicatat sebagai tunggakan (belum lunas).`,
    );
    await closeDialog(page);
    const stillOut = await loansOf({ book_id: String(book.id), status: 'borrowed' });
    assert.deepEqual(
      stillOut.map((loan) => loan.id),
      [onTimeLoan.id],
    );
  });

  it('a title barcode with two copies out asks whose loan to close, listing both borrowers', async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    const [first, second, book] = [take('members'), take('members'), take('books')];
    const firstLoan = await lend(first, book);
    const secondLoan = await lend(second, book);
    await quickReturn(page, book.barcode);
    await readDialog(page, 'Pinjaman Siapa yang Dikembalikan?');
    const names = (await page.locator('#return-borrower option').allInnerTexts()).map((text) =>
      text.replace(/ \(Jatuh Tempo: .*\)$/, ''),
    );
    assert.deepEqual(names.sort(), [first.name, second.name].sort());
    await page
      .locator('#return-borrower')
      .selectOption({ label: await page.locator('#return-borrower option', { hasText: second.name }).innerText() });
    await page.getByRole('button', { name: 'Ya, Kembalikan' }).click();
    await readDialog(page, 'Pengembalian Berhasil!');
    assert.equal(await page.locator('.return-borrower').innerText(), `Peminjam: ${second.name}`);
    const stillOut = await loansOf({ book_id: String(book.id), status: 'borrowed' });
    assert.deepEqual(
      stillOut.map((loan) => loan.id),
      [firstLoan.id],
    );
    assert.notEqual(firstLoan.id, secondLoan.id);
  });

  it('the scanned copy is the copy lent', async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    const book = take('books');
    const [, second] = await copiesOf(book);
    const member = take('members');
    await scan(page, memberField(page), member.nisn);
    await scan(page, bookField(page), second);
    assert.equal(await page.locator('.basket-row td:nth-child(3)').innerText(), second);
    await page.keyboard.press('F10');
    await readDialog(page, 'Peminjaman Berhasil!');
    await closeDialog(page);
    const [loan] = (await loansOf({ book_id: String(book.id), status: 'borrowed' })).filter(
      (out) => out.borrower_id === member.id,
    );
    assert.equal(loan.copy_barcode, second);
  });

  it('the same copy scanned twice is refused', async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    const book = take('books');
    const [copy] = await copiesOf(book);
    await scan(page, memberField(page), take('members').nisn);
    await scan(page, bookField(page), copy);
    await scan(page, bookField(page), copy);
    await readDialog(page, 'Buku Sudah di Keranjang');
    await closeDialog(page);
    assert.equal(await page.locator('.basket-row').count(), 1);
  });

  it('after a refused scan the next read replaces the code, without clearing the field', async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    const [member, book] = [take('members'), take('books')];
    await scan(page, memberField(page), member.nisn);
    await scan(page, bookField(page), 'TIDAK-ADA-999');
    await readDialog(page, 'Buku Tidak Ditemukan');
    await closeDialog(page);
    await page.waitForFunction(() => document.activeElement?.name === 'bookCode');
    await page.keyboard.type(book.barcode);
    await page.keyboard.press('Enter');
    await page.locator('.basket-row', { hasText: book.title }).waitFor();
    assert.equal(await bookField(page).inputValue(), '');
  });

  it('keys typed before the sign-in dialog is dismissed reach no desk field; after it the member field has the focus', async (t) => {
    const page = await suite.browser.newPage();
    t.after(() => page.close());
    const member = take('members');
    const { kawira_auth_token: _token, kawira_user: _user, ...signedOut } = suite.storage;
    let lookups = 0;
    page.on('request', (request) => {
      if (request.url().includes('/qr/scan-member')) lookups += 1;
    });
    await openWithStorage(page, suite.ui.url, signedOut);
    await waitForWorkspace(page);
    await page.getByText('Masuk Petugas Pustaka').waitFor();
    await page.keyboard.type(member.nisn);
    await page.keyboard.press('Enter');
    await page.keyboard.press('F1');
    await page.keyboard.type(member.nisn);
    assert.equal(await memberField(page).inputValue(), '');
    assert.equal(lookups, 0);
    await page.locator('input[name=login]').fill(demoSchool.login);
    await page.locator('input[name=password]').fill(demoSchool.password);
    await page.getByRole('button', { name: 'Buka Sesi Perpustakaan' }).click();
    await page.waitForFunction(() => document.activeElement?.name === 'memberCode');
    await page.keyboard.type(member.nisn);
    await page.keyboard.press('Enter');
    await page.locator('.member-name', { hasText: member.name }).waitFor();
  });

  /** "Keluar Sesi" from the settings ribbon, confirmed; resolves with the question once the sign-in shows. */
  async function signOut(page) {
    await page.getByRole('button', { name: 'Keluar Sesi' }).click();
    const dialog = await readDialog(page, 'Konfirmasi Keluar Sesi');
    await page.locator('.swal2-confirm').click();
    await page.getByText('Masuk Petugas Pustaka').waitFor();
    return dialog;
  }

  async function signInAsDemoAdmin(page) {
    await page.locator('input[name=login]').fill(demoSchool.login);
    await page.locator('input[name=password]').fill(demoSchool.password);
    await page.getByRole('button', { name: 'Buka Sesi Perpustakaan' }).click();
    await page.locator('input[name=password]').waitFor({ state: 'detached' });
  }

  it("after a sign-out the next operator finds an empty desk, not the last one's member and basket", async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    const [member, book] = [take('members'), take('books')];
    await scan(page, memberField(page), member.nisn);
    await scan(page, bookField(page), book.barcode);
    await page.locator('.basket-row', { hasText: book.title }).waitFor();
    await page.locator('[data-ribbon-tab=settings]').click();
    const dialog = await signOut(page);
    assert.match(dialog.text, /1 buku di keranjang yang belum dipinjamkan akan dikosongkan\./);
    await signInAsDemoAdmin(page);
    assert.equal(await page.locator('.member-name').count(), 0);
    assert.equal(await page.locator('.basket-row').count(), 0);
    assert.equal(await memberField(page).inputValue(), '');
    await page.waitForFunction(() => document.activeElement?.name === 'memberCode');
  });

  it('"Keluar Sesi" empties the password and keeps the login name', async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    await page.locator('[data-ribbon-tab=settings]').click();
    await signOut(page);
    await signInAsDemoAdmin(page);
    await signOut(page);
    assert.equal(await page.locator('input[name=password]').inputValue(), '');
    assert.equal(await page.locator('input[name=login]').inputValue(), demoSchool.login);
  });

  it('a member card scanned into the book field asks whose the basket is; emptying it serves that member', async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    const [first, next, book] = [take('members'), take('members'), take('books')];
    await scan(page, memberField(page), first.nisn);
    await scan(page, bookField(page), book.barcode);
    await scan(page, bookField(page), next.nisn);
    const dialog = await readDialog(page, 'Kartu Anggota Terpindai');
    assert.match(dialog.text, new RegExp(`kartu anggota ${next.name}`));
    assert.match(
      dialog.text,
      new RegExp(`Keranjang berisi 1 buku untuk ${first.name}\\. Pinjamkan kepada ${next.name}\\?`),
    );
    await page.getByRole('button', { name: 'Kosongkan keranjang' }).click();
    await page.locator('.member-name', { hasText: next.name }).waitFor();
    assert.equal(await page.locator('.basket-row').count(), 0);
    await page.waitForFunction(() => document.activeElement?.name === 'bookCode');
  });

  it('with twelve tabs open the desk tab and the plus button stay in view', async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    while ((await page.locator('.document-tab').count()) < 12) {
      const count = await page.locator('.document-tab').count();
      await page.locator('.tab-new').click();
      await page.locator('.document-tab').nth(count).waitFor();
    }
    const inView = (selector) =>
      page.evaluate((css) => {
        const element = document.querySelector(css);
        const box = element.getBoundingClientRect();
        const hit = document.elementFromPoint(box.x + box.width / 2, box.y + box.height / 2);
        return box.right <= window.innerWidth && box.left >= 0 && element.contains(hit);
      }, selector);
    for (const scrollTo of ['end', 'start', 'end']) {
      await page.evaluate((where) => {
        const strip = document.querySelector('.tab-new').parentElement;
        strip.scrollLeft = where === 'end' ? strip.scrollWidth : 0;
      }, scrollTo);
      assert.ok(await inView('[data-tab-id=circulation]'), `desk tab in view (${scrollTo})`);
      assert.ok(await inView('.tab-new'), `plus button in view (${scrollTo})`);
    }
    await page.locator('[data-tab-id=circulation]').click();
    await page.locator('.circulation-desk').waitFor();
  });

  it('a basket row dragged onto the loan area with the mouse asks "Konfirmasi Peminjaman?", five times in a row', async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    await scan(page, memberField(page), take('members').nisn);
    await scan(page, bookField(page), take('books').barcode);
    for (let attempt = 1; attempt <= 5; attempt += 1) {
      const row = await page.locator('.basket-row').boundingBox();
      const area = await page.locator('.loan-area').boundingBox();
      await page.mouse.move(row.x + row.width / 2, row.y + row.height / 2);
      await page.mouse.down();
      await page.mouse.move(area.x + area.width / 2, area.y + area.height / 2, { steps: 8 });
      await page.locator('.loan-area.border-indigo-500').waitFor();
      await page.mouse.up();
      const dialog = await readDialog(page, 'Konfirmasi Peminjaman?');
      assert.match(dialog.text, /Proses peminjaman 1 buku kepada/, `attempt ${attempt}`);
      await page.getByRole('button', { name: 'Batal' }).click();
      await page.locator('.swal2-container').waitFor({ state: 'detached' });
    }
  });

  it('at 1024 x 650 the lending button and three basket rows are inside the viewport', async (t) => {
    const page = await suite.deskPage({ closedAfter: t, viewport: { width: 1024, height: 650 } });
    const member = take('members');
    await scan(page, memberField(page), member.nisn);
    for (const book of [take('books'), take('books'), take('books')]) await scan(page, bookField(page), book.barcode);
    const fits = await page.evaluate(() => {
      const inside = (element) => {
        const box = element.getBoundingClientRect();
        let clip = { top: 0, bottom: window.innerHeight, left: 0, right: window.innerWidth };
        for (let parent = element.parentElement; parent; parent = parent.parentElement) {
          if (getComputedStyle(parent).overflowY === 'visible') continue;
          const p = parent.getBoundingClientRect();
          clip = {
            top: Math.max(clip.top, p.top),
            bottom: Math.min(clip.bottom, p.bottom),
            left: Math.max(clip.left, p.left),
            right: Math.min(clip.right, p.right),
          };
        }
        return (
          box.top >= clip.top - 0.5 &&
          box.bottom <= clip.bottom + 0.5 &&
          box.left >= clip.left - 0.5 &&
          box.right <= clip.right + 0.5
        );
      };
      const button = document.querySelector('.lend-button');
      const lineHeight = parseFloat(getComputedStyle(button).lineHeight);
      return {
        rows: [...document.querySelectorAll('.basket-row')].map(inside),
        loanArea: inside(document.querySelector('.loan-area')),
        button: inside(button),
        buttonLines: Math.round(button.querySelector('.lend-label').getBoundingClientRect().height / lineHeight),
        pageScroll: document.scrollingElement.scrollTop,
      };
    });
    assert.deepEqual(fits, { rows: [true, true, true], loanArea: true, button: true, buttonLines: 1, pageScroll: 0 });
  });
});
