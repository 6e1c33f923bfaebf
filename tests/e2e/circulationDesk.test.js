import assert from 'node:assert/strict';
import { before, describe, it } from 'node:test';
import { signedInSuite } from './browserSuite.js';
import { bookField, closeDialog, freePupils, memberField, scan } from './deskSession.js';
import { readDialog } from './harness.js';

// The steps build on each other, like a morning at the counter: the service's demo data is
// read first, so no member or book is hard-coded.
describe('circulation desk against the local service', () => {
  const suite = signedInSuite();
  let page;
  let policy;
  const members = {};
  const books = {};

  async function allBooks() {
    const rows = [];
    for (let pageNo = 1; ; pageNo += 1) {
      const { body } = await suite.api('GET', `/modules/perpustakaan/books?per_page=100&page=${pageNo}`);
      rows.push(...body.data);
      if (pageNo >= body.meta.last_page) return rows;
    }
  }

  async function loansOf(bookId, status) {
    const query = new URLSearchParams({ book_id: String(bookId), per_page: '100', ...(status ? { status } : {}) });
    return (await suite.api('GET', `/modules/perpustakaan/loans?${query}`)).body.data;
  }

  const panelText = () => page.locator('.member-panel').innerText();
  const basketTitles = () => page.locator('.basket-row td:nth-child(4)').allInnerTexts();

  // Asks the service itself to lend `book` to the pupil `member`, past the desk.
  const lendElsewhere = (member, book) =>
    suite.api('POST', '/modules/perpustakaan/loans', {
      borrower_type: 'student',
      borrower_id: member.id,
      book_id: book.id,
      loan_date: new Date().toISOString().slice(0, 10),
      loan_days: 7,
    });

  before(async () => {
    const students = await freePupils(suite.api);
    [members.ani, members.budi, members.citra] = students;
    const shelf = await allBooks();
    const plenty = shelf.filter((b) => b.available_copies >= 2 && b.available_copies === b.total_copies);
    [books.first, books.second, books.third, books.spareA, books.spareB, books.spareC, books.notOut] = plenty;
    books.lastCopy = shelf.find((b) => b.available_copies === 1);
    books.outOfStock = shelf.find((b) => b.available_copies === 0);
    assert.ok(
      members.citra && books.notOut && books.lastCopy && books.outOfStock,
      'the demo data has what the flows need',
    );

    const lookup = await suite.api('POST', '/modules/perpustakaan/qr/scan-member', { qr_content: members.ani.nisn });
    policy = lookup.body.data.policy;
    assert.ok(policy.max_borrow_books >= 3, 'a pupil may borrow at least three books');

    page = await suite.deskPage();
  });

  it('a scanned student card fills the panel with the quota and loan days of the service', async () => {
    assert.equal(await page.evaluate(() => document.activeElement?.name), 'memberCode');
    await scan(page, memberField(page), members.ani.nisn);
    const panel = await panelText();
    assert.match(panel, new RegExp(members.ani.name));
    assert.match(panel, /SISWA/);
    assert.match(panel, new RegExp(`NISN: ${members.ani.nisn}`));
    assert.equal(await page.locator('.loans-tile p').nth(1).innerText(), `0 / ${policy.max_borrow_books}`);
    assert.match(
      await page.locator('.loan-duration').innerText(),
      new RegExp(`Durasi Pinjam: ${policy.loan_duration_days} Hari`),
    );
    assert.match(panel, /Tidak ada peminjaman aktif\./);
    assert.equal(await page.evaluate(() => document.activeElement?.name), 'bookCode');
  });

  it('three scanned books fill the basket', async () => {
    for (const book of [books.first, books.second, books.third]) await scan(page, bookField(page), book.barcode);
    assert.deepEqual(await basketTitles(), [books.first.title, books.second.title, books.third.title]);
    assert.equal(await page.locator('.basket-count').innerText(), '3 Buku');
  });

  it('F10 lends them, shows three ticks and the due date, and the desk resets', async () => {
    const preview = (await page.locator('.loan-duration').innerText()).match(/Jatuh tempo: (.+)\)/)[1];
    await page.keyboard.press('F10');
    const dialog = await readDialog(page, 'Peminjaman Berhasil!');
    assert.match(dialog.text, new RegExp(`Buku berhasil dipinjamkan kepada ${members.ani.name}\\.`));
    assert.match(dialog.text, /Berhasil: 3 buku/);
    assert.match(dialog.text, new RegExp(`Jatuh Tempo: ${preview}`));
    assert.deepEqual(
      await page.locator('.lent-books div').allInnerTexts(),
      [books.first, books.second, books.third].map((b) => `✓ ${b.title}`),
    );
    await closeDialog(page);
    await page.getByText('Belum Ada Anggota Terpilih').waitFor();
    assert.equal(await page.locator('.basket-row').count(), 0);
    assert.equal(await page.evaluate(() => document.activeElement?.name), 'memberCode');

    for (const book of [books.first, books.second, books.third]) {
      const out = await loansOf(book.id, 'borrowed');
      assert.ok(
        out.some((loan) => loan.borrower_id === members.ani.id),
        `${book.title} is lent to ${members.ani.name}`,
      );
    }
  });

  it('the member scanned again shows the loans; a return as "Rusak Ringan" with a fine shrinks the tile', async () => {
    await scan(page, memberField(page), members.ani.nisn);
    assert.equal(await page.locator('.active-loan').count(), 3);
    assert.equal(await page.locator('.loans-tile p').nth(1).innerText(), `3 / ${policy.max_borrow_books}`);
    const card = page.locator('.active-loan', { hasText: books.first.title });
    await card.getByRole('button', { name: 'Kembalikan' }).click();
    await readDialog(page, 'Pengembalian Buku');
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'return-condition');
    await page.locator('#return-condition').selectOption({ label: 'Rusak Ringan (Robek Sedikit / Tercoret)' });
    await page.locator('#return-fine').fill('2500');
    await page.getByRole('button', { name: 'Kembalikan Buku' }).click();
    await readDialog(page, 'Buku Telah Dikembalikan');
    await page.locator('.swal2-container').waitFor({ state: 'detached' });
    assert.equal(await page.locator('.active-loan').count(), 2);
    assert.equal(await page.locator('.loans-tile p').nth(1).innerText(), `2 / ${policy.max_borrow_books}`);

    const [returned] = (await loansOf(books.first.id)).filter((loan) => loan.borrower_id === members.ani.id);
    assert.equal(returned.status, 'returned');
    assert.equal(returned.condition, 'minor_damage');
    assert.equal(returned.additional_fine, 2500);
  });

  it('a quick return by barcode records the return of another loaned book', async () => {
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'Pengembalian Cepat' }).click();
    await readDialog(page, 'Pindai Pengembalian Kilat');
    await page.locator('.swal2-input').fill(books.second.barcode);
    await page.locator('.swal2-input').press('Enter');
    await readDialog(page, 'Pengembalian Berhasil!');
    assert.equal(
      await page.locator('.swal2-html-container p').first().innerText(),
      `Buku ${books.second.title} telah berhasil dicatat kembali ke perpustakaan.`,
    );
    assert.equal(await page.locator('.return-borrower').innerText(), `Peminjam: ${members.ani.name}`);
    await closeDialog(page);
    assert.equal((await loansOf(books.second.id, 'borrowed')).length, 0);
  });

  it('a quick return of a book that is not out names its title', async () => {
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('kawira:open_return')));
    await readDialog(page, 'Pindai Pengembalian Kilat');
    await page.locator('.swal2-input').fill(books.notOut.barcode);
    await page.locator('.swal2-input').press('Enter');
    const dialog = await readDialog(page, 'Pengembalian Gagal');
    assert.equal(dialog.text, `Buku "${books.notOut.title}" tidak sedang dalam status dipinjam.`);
    await closeDialog(page);
  });

  it('the quota refuses the book that would exceed it', async () => {
    await scan(page, memberField(page), members.ani.nisn);
    const room = policy.max_borrow_books - 1;
    const extra = [books.spareA, books.spareB, books.spareC, books.notOut].slice(0, room);
    assert.equal(extra.length, room, 'enough spare books for this quota');
    for (const book of extra) await scan(page, bookField(page), book.barcode);
    await scan(page, bookField(page), books.second.barcode);
    const dialog = await readDialog(page, 'Batas Kuota Pinjam Tercapai');
    assert.equal(
      dialog.text,
      `Anggota ini hanya diizinkan meminjam maksimal ${policy.max_borrow_books} buku sekaligus.`,
    );
    await closeDialog(page);
    assert.equal(await bookField(page).inputValue(), books.second.barcode);
    await page.keyboard.press('Escape');
  });

  it('a book without a copy on the shelf is refused', async () => {
    await scan(page, memberField(page), members.budi.nisn);
    await scan(page, bookField(page), books.outOfStock.barcode);
    const dialog = await readDialog(page, 'Stok Buku Habis');
    assert.equal(
      dialog.text,
      `Seluruh eksemplar buku "${books.outOfStock.title}" sedang dipinjam atau tidak tersedia.`,
    );
    await closeDialog(page);
    assert.equal(await page.locator('.basket-row').count(), 0);
    await page.keyboard.press('Escape');
  });

  it('a basket of which the service refuses one book: ticks and one cross with the service text', async () => {
    await scan(page, memberField(page), members.citra.nisn);
    for (const book of [books.spareA, books.lastCopy, books.spareB]) await scan(page, bookField(page), book.barcode);
    const elsewhere = await lendElsewhere(members.budi, books.lastCopy);
    assert.equal(elsewhere.status, 201, JSON.stringify(elsewhere.body));

    await page.getByRole('button', { name: 'Konfirmasi Peminjaman (F10)' }).click();
    await readDialog(page, 'Peminjaman Berhasil!');
    assert.deepEqual(await page.locator('.lent-books div').allInnerTexts(), [
      `✓ ${books.spareA.title}`,
      `✓ ${books.spareB.title}`,
    ]);
    const refusal = await lendElsewhere(members.citra, books.lastCopy);
    assert.ok(refusal.status >= 400 && refusal.body.message);
    assert.deepEqual(await page.locator('.refused-books div').allInnerTexts(), [
      `✗ ${books.lastCopy.title}: ${refusal.body.message}`,
    ]);
    await closeDialog(page);
    await page.getByText('Belum Ada Anggota Terpilih').waitFor();
  });

  it('F1 and F2 move the focus, Escape resets the desk', async () => {
    await scan(page, memberField(page), members.budi.nisn);
    await page.keyboard.press('F1');
    await page.waitForFunction(() => document.activeElement?.name === 'memberCode');
    await page.keyboard.press('F2');
    await page.waitForFunction(() => document.activeElement?.name === 'bookCode');
    await bookField(page).fill('setengah');
    await page.keyboard.press('Escape');
    await page.getByText('Belum Ada Anggota Terpilih').waitFor();
    assert.equal(await bookField(page).inputValue(), '');
    assert.ok(await bookField(page).isDisabled());
    await page.waitForFunction(() => document.activeElement?.name === 'memberCode');
  });

  it('the ribbon quick scan identifies the member first, then adds books', async () => {
    const quickScan = page.locator('input[name=quick-scan]');
    await quickScan.fill(members.budi.nisn);
    await quickScan.press('Enter');
    await page.locator('.member-name', { hasText: members.budi.name }).waitFor();
    await quickScan.fill(books.spareC.barcode);
    await quickScan.press('Enter');
    await page.locator('.basket-row', { hasText: books.spareC.title }).waitFor();
    assert.deepEqual(await basketTitles(), [books.spareC.title]);
  });
});
