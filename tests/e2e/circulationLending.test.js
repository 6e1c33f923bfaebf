import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { describe, it } from 'node:test';
import { signedInSuite, sparePool } from './browserSuite.js';
import { bookField, closeDialog, lendToPupil, memberField, scan } from './deskSession.js';
import { readDialog } from './harness.js';

// Lending that records exactly what happened, against the local service: an answer lost on the
// way, a code of several titles, a basket scanned for another pupil, a partial result, a copy
// that is out. Every case takes its own pupils and adds its own books, and opens its own desk.
describe('lending records exactly what happened', () => {
  const suite = signedInSuite();
  const take = sparePool(suite, () => false);
  const unique = () => randomBytes(4).toString('hex').toUpperCase();

  /** Adds a title of `copies` copies to the catalogue (`fields` may name its call number and place). */
  async function newBook(copies = 2, fields = {}) {
    const answer = await suite.api('POST', '/modules/perpustakaan/books', {
      title: `Uji Pinjam ${unique()}`,
      author: 'Penulis Uji',
      total_copies: copies,
      ...fields,
    });
    assert.equal(answer.status, 201, JSON.stringify(answer.body));
    return answer.body.data;
  }

  async function loansOf(query) {
    const params = new URLSearchParams({ per_page: '100', ...query });
    return (await suite.api('GET', `/modules/perpustakaan/loans?${params}`)).body.data;
  }

  async function deskWithBasket(t, member, books) {
    const page = await suite.deskPage({ closedAfter: t });
    await scan(page, memberField(page), member.nisn);
    for (const book of books) await scan(page, bookField(page), book.barcode);
    return page;
  }

  const basketTitles = (page) => page.locator('.basket-row td:nth-child(4) p.truncate').allInnerTexts();

  it('the service paused during F10: the desk asks what became of the loan and shows it lent once', async (t) => {
    const [member, book] = [take('members'), await newBook()];
    const page = await deskWithBasket(t, member, [book]);
    const checkFailed = page.waitForEvent('requestfailed', {
      predicate: (request) => request.method() === 'GET' && request.url().includes('request_key='),
      timeout: 60000,
    });
    process.kill(suite.service.pid, 'SIGSTOP');
    try {
      await page.keyboard.press('F10');
      await page.locator('.swal2-title', { hasText: 'Memeriksa hasil peminjaman…' }).waitFor({ timeout: 40000 });
      assert.match(await page.locator('.lending-check-attempt').innerText(), /pertanyaan ke-1/);
      // The service resumes after the desk's question has timed out too: whether it still writes
      // the loan it was sent or drops it, the desk must end with exactly one loan.
      await checkFailed;
    } finally {
      process.kill(suite.service.pid, 'SIGCONT');
    }
    await page.locator('.swal2-title', { hasText: 'Peminjaman Berhasil!' }).waitFor({ timeout: 40000 });
    assert.deepEqual(await page.locator('.lent-books div').allInnerTexts(), [`✓ ${book.title}`]);
    await closeDialog(page);
    const loans = await loansOf({ book_id: String(book.id) });
    assert.deepEqual(
      loans.map((loan) => loan.borrower_id),
      [member.id],
    );
  });

  it('the same loan request sent again after a lost answer is answered as a repeat: one loan', async () => {
    const [member, book] = [take('members'), await newBook()];
    const key = randomBytes(16).toString('hex');
    const request = {
      borrower_type: 'student',
      borrower_id: member.id,
      book_id: book.id,
      loan_days: 7,
      request_key: key,
    };
    const first = await suite.api('POST', '/modules/perpustakaan/loans', request);
    const again = await suite.api('POST', '/modules/perpustakaan/loans', request);
    assert.equal(first.status, 201, JSON.stringify(first.body));
    assert.equal(again.status, 201, JSON.stringify(again.body));
    assert.equal(again.body.repeat, true);
    assert.equal(again.body.data.id, first.body.data.id);
    assert.deepEqual(
      (await loansOf({ request_key: key })).map((loan) => loan.id),
      [first.body.data.id],
    );
    assert.equal((await loansOf({ book_id: String(book.id) })).length, 1);
  });

  it('a call number shared by two titles: the desk asks which, and lends the chosen one', async (t) => {
    const callNumber = `510 UJI ${unique()}`;
    const first = await newBook(1, { call_number: callNumber, shelf_location: 'Rak A1' });
    const second = await newBook(1, { call_number: callNumber, shelf_location: 'Rak B2' });
    const member = take('members');
    const page = await deskWithBasket(t, member, []);
    await scan(page, bookField(page), callNumber);
    await readDialog(page, 'Pilih Judul Buku');
    const options = await page.locator('.title-candidate').allInnerTexts();
    assert.equal(options.length, 2);
    assert.ok(options.some((text) => text.includes(first.title) && text.includes('Rak A1')));
    assert.ok(options.some((text) => text.includes(second.title) && text.includes('Rak B2')));
    await page.locator('.title-candidate', { hasText: second.title }).locator('input').check();
    await closeDialog(page);
    assert.deepEqual(await basketTitles(page), [second.title]);
    await page.keyboard.press('F10');
    await readDialog(page, 'Peminjaman Berhasil!');
    await closeDialog(page);
    assert.equal((await loansOf({ book_id: String(first.id) })).length, 0);
    assert.deepEqual(
      (await loansOf({ book_id: String(second.id) })).map((loan) => loan.borrower_id),
      [member.id],
    );
  });

  it("pupil A's basket and pupil B's card: nothing is lent to B without an answer, Escape keeps A", async (t) => {
    const [pupilA, pupilB, book] = [take('members'), take('members'), await newBook()];
    const page = await deskWithBasket(t, pupilA, [book]);
    await memberField(page).fill(pupilB.nisn);
    await memberField(page).press('Enter');
    const dialog = await readDialog(page, 'Kartu Anggota Terpindai');
    assert.equal(dialog.text, `Keranjang berisi 1 buku untuk ${pupilA.name}. Pinjamkan kepada ${pupilB.name}?`);
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Kosongkan keranjang');
    await page.keyboard.press('F10');
    await page.keyboard.press('Escape');
    await page.locator('.swal2-container').waitFor({ state: 'detached' });
    assert.equal(await page.locator('.member-name').innerText(), pupilA.name);
    assert.deepEqual(await basketTitles(page), [book.title]);
    assert.equal((await loansOf({ book_id: String(book.id) })).length, 0);
  });

  it('a partial result: the refused book stays in the basket with its reason, the member stays', async (t) => {
    const [member, other, free, lastCopy] = [take('members'), take('members'), await newBook(), await newBook(1)];
    const page = await deskWithBasket(t, member, [free, lastCopy]);
    await lendToPupil(suite.api, suite.service, other, lastCopy);
    await page.keyboard.press('F10');
    await readDialog(page, '1 dari 2 buku dipinjamkan');
    const refusal = await suite.api('POST', '/modules/perpustakaan/loans', {
      borrower_type: 'student',
      borrower_id: member.id,
      book_id: lastCopy.id,
      loan_days: 7,
    });
    assert.ok(refusal.status >= 400 && refusal.body.message);
    assert.deepEqual(await page.locator('.refused-books div').allInnerTexts(), [
      `✗ ${lastCopy.title}: ${refusal.body.message}`,
    ]);
    await closeDialog(page);
    assert.equal(await page.locator('.member-name').innerText(), member.name);
    assert.deepEqual(await basketTitles(page), [lastCopy.title]);
    assert.equal(await page.locator('.basket-refusal').innerText(), refusal.body.message);
    assert.equal((await loansOf({ book_id: String(free.id), status: 'borrowed' })).length, 1);
  });

  it('a copy already on loan is refused at the scan, naming who has it and until when', async (t) => {
    const [holder, member, book] = [take('members'), take('members'), await newBook()];
    const loan = await lendToPupil(suite.api, suite.service, holder, book);
    assert.ok(loan.copy_barcode, 'the loan names its copy');
    const { copy } = (await suite.api('POST', '/modules/perpustakaan/qr/scan-book', { qr_content: loan.copy_barcode }))
      .body.data;
    assert.equal(copy.status, 'borrowed');
    assert.equal(copy.borrower_name, holder.name);
    const page = await deskWithBasket(t, member, []);
    await scan(page, bookField(page), loan.copy_barcode);
    const dialog = await readDialog(page, 'Eksemplar Sedang Dipinjam');
    const due = new Date(`${copy.due_date.slice(0, 10)}T00:00:00Z`).toLocaleDateString('id-ID', {
      day: '2-digit',
      month: 'short',
      year: 'numeric',
      timeZone: 'UTC',
    });
    const who = copy.borrower_class ? `${holder.name} (${copy.borrower_class})` : holder.name;
    assert.equal(dialog.text, `Eksemplar ${loan.copy_barcode} sedang dipinjam oleh ${who} sampai ${due}.`);
    await closeDialog(page);
    assert.equal(await page.locator('.basket-row').count(), 0);
  });
});
