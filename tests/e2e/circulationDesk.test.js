import assert from 'node:assert/strict';
import { before, describe, it } from 'node:test';
import { signedInSuite, sparePool } from './browserSuite.js';
import { bookField, closeDialog, lendToPupil, memberField, quickReturn, scan } from './deskSession.js';
import { readDialog } from './harness.js';

// A morning at the counter against the local service, each step as a case of its own: every case
// opens its own desk and takes members and books that no other case uses, so the cases pass alone
// and in any order. No member or book is hard-coded: they are read from the demo data.
describe('circulation desk against the local service', () => {
  const suite = signedInSuite();
  const take = sparePool(suite, (b) => b.available_copies >= 2 && b.available_copies === b.total_copies);
  const takeBooks = (count) => Array.from({ length: count }, () => take('books'));
  let policy;
  let lastCopy;
  let outOfStock;

  before(async () => {
    const shelf = (await suite.api('GET', '/modules/perpustakaan/books?per_page=100')).body.data;
    lastCopy = shelf.find((b) => b.available_copies === 1);
    outOfStock = shelf.find((b) => b.available_copies === 0);
    assert.ok(lastCopy && outOfStock, 'the demo data has a title with one copy left and one with none');
    const pupil = (await suite.api('GET', '/modules/perpustakaan/members?type=student&per_page=1')).body.data[0];
    policy = (await suite.api('POST', '/modules/perpustakaan/qr/scan-member', { qr_content: pupil.nisn })).body.data
      .policy;
    assert.ok(policy.max_borrow_books >= 3, 'a pupil may borrow at least three books');
  });

  async function loansOf(bookId, status) {
    const query = new URLSearchParams({ book_id: String(bookId), per_page: '100', ...(status ? { status } : {}) });
    return (await suite.api('GET', `/modules/perpustakaan/loans?${query}`)).body.data;
  }

  const lend = (member, book) => lendToPupil(suite.api, suite.service, member, book);
  const panelText = (page) => page.locator('.member-panel').innerText();
  const basketTitles = (page) => page.locator('.basket-row td:nth-child(4)').allInnerTexts();

  async function deskWithBasket(t, member, books) {
    const page = await suite.deskPage({ closedAfter: t });
    await scan(page, memberField(page), member.nisn);
    for (const book of books) await scan(page, bookField(page), book.barcode);
    return page;
  }

  it('a scanned student card fills the panel with the quota and loan days of the service', async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    const member = take('members');
    await page.waitForFunction(() => document.activeElement?.name === 'memberCode');
    await scan(page, memberField(page), member.nisn);
    const panel = await panelText(page);
    assert.match(panel, new RegExp(member.name));
    assert.match(panel, /SISWA/);
    assert.match(panel, new RegExp(`NISN: ${member.nisn}`));
    assert.equal(await page.locator('.loans-tile p').nth(1).innerText(), `0 / ${policy.max_borrow_books}`);
    assert.match(
      await page.locator('.loan-duration').innerText(),
      new RegExp(`Durasi Pinjam: ${policy.loan_duration_days} Hari`),
    );
    assert.match(panel, /Tidak ada peminjaman aktif\./);
    assert.equal(await page.evaluate(() => document.activeElement?.name), 'bookCode');
  });

  it('three scanned books fill the basket', async (t) => {
    const books = takeBooks(3);
    const page = await deskWithBasket(t, take('members'), books);
    assert.deepEqual(
      await basketTitles(page),
      books.map((b) => b.title),
    );
    assert.equal(await page.locator('.basket-count').innerText(), '3 Buku');
  });

  it('F10 lends them, shows three ticks and the due date, and the desk resets', async (t) => {
    const [member, books] = [take('members'), takeBooks(3)];
    const page = await deskWithBasket(t, member, books);
    const preview = (await page.locator('.loan-duration').innerText()).match(/Jatuh tempo: (.+)\)/)[1];
    await page.keyboard.press('F10');
    const dialog = await readDialog(page, 'Peminjaman Berhasil!');
    assert.match(dialog.text, new RegExp(`Buku berhasil dipinjamkan kepada ${member.name}\\.`));
    assert.match(dialog.text, /Berhasil: 3 buku/);
    assert.match(dialog.text, new RegExp(`Jatuh Tempo: ${preview}`));
    assert.deepEqual(
      await page.locator('.lent-books div').allInnerTexts(),
      books.map((b) => `✓ ${b.title}`),
    );
    await closeDialog(page);
    await page.getByText('Belum Ada Anggota Terpilih').waitFor();
    assert.equal(await page.locator('.basket-row').count(), 0);
    assert.equal(await page.evaluate(() => document.activeElement?.name), 'memberCode');

    for (const book of books) {
      const out = await loansOf(book.id, 'borrowed');
      assert.ok(
        out.some((loan) => loan.borrower_id === member.id),
        `${book.title} is lent to ${member.name}`,
      );
    }
  });

  it('a member with loans sees them; a return as "Rusak Ringan" with a fine shrinks the tile', async (t) => {
    const [member, books] = [take('members'), takeBooks(3)];
    for (const book of books) await lend(member, book);
    const page = await suite.deskPage({ closedAfter: t });
    await scan(page, memberField(page), member.nisn);
    assert.equal(await page.locator('.active-loan').count(), 3);
    assert.equal(await page.locator('.loans-tile p').nth(1).innerText(), `3 / ${policy.max_borrow_books}`);
    const card = page.locator('.active-loan', { hasText: books[0].title });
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

    const [returned] = (await loansOf(books[0].id)).filter((loan) => loan.borrower_id === member.id);
    assert.equal(returned.status, 'returned');
    assert.equal(returned.condition, 'minor_damage');
    assert.equal(returned.additional_fine, 2500);
  });

  it('a quick return by barcode records the return of a loaned book', async (t) => {
    const [member, book] = [take('members'), take('books')];
    await lend(member, book);
    const page = await suite.deskPage({ closedAfter: t });
    await quickReturn(page, book.barcode);
    await readDialog(page, 'Pengembalian Berhasil!');
    assert.equal(
      await page.locator('.swal2-html-container p').first().innerText(),
      `Buku ${book.title} telah berhasil dicatat kembali ke perpustakaan.`,
    );
    assert.equal(await page.locator('.return-borrower').innerText(), `Peminjam: ${member.name}`);
    await closeDialog(page);
    assert.equal((await loansOf(book.id, 'borrowed')).length, 0);
  });

  it('a quick return of a book that is not out names its title', async (t) => {
    const book = take('books');
    const page = await suite.deskPage({ closedAfter: t });
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('kawira:open_return')));
    await readDialog(page, 'Pindai Pengembalian Kilat');
    await page.locator('.swal2-input').fill(book.barcode);
    await page.locator('.swal2-input').press('Enter');
    const dialog = await readDialog(page, 'Pengembalian Gagal');
    assert.equal(dialog.text, `Buku "${book.title}" tidak sedang dalam status dipinjam.`);
    await closeDialog(page);
  });

  it('the quota counts the loans out and refuses the book that would exceed it', async (t) => {
    const member = take('members');
    await lend(member, take('books'));
    const room = takeBooks(policy.max_borrow_books - 1);
    const extra = take('books');
    const page = await deskWithBasket(t, member, room);
    await scan(page, bookField(page), extra.barcode);
    const dialog = await readDialog(page, 'Batas Kuota Pinjam Tercapai');
    assert.equal(
      dialog.text,
      `Anggota ini hanya diizinkan meminjam maksimal ${policy.max_borrow_books} buku sekaligus.`,
    );
    await closeDialog(page);
    assert.equal(await bookField(page).inputValue(), extra.barcode);
  });

  it('a book without a copy on the shelf is refused', async (t) => {
    const page = await deskWithBasket(t, take('members'), []);
    await scan(page, bookField(page), outOfStock.barcode);
    const dialog = await readDialog(page, 'Stok Buku Habis');
    // The sentence, the nearest due date, then who has each copy.
    const [sentence, nearest, ...holders] = dialog.text.trim().split('\n');
    assert.equal(sentence, `Seluruh eksemplar buku "${outOfStock.title}" sedang dipinjam atau tidak tersedia.`);
    assert.match(nearest, /^Paling cepat kembali: \d{1,2} \w{3} \d{4}$/);
    assert.ok(holders.length > 0);
    for (const holder of holders) assert.match(holder, /^INV-\d+: .+, jatuh tempo \d{1,2} \w{3} \d{4}$/);
    await closeDialog(page);
    assert.equal(await page.locator('.basket-row').count(), 0);
  });

  it('a basket of which the service refuses one book: "2 dari 3", ticks and one cross with the service text', async (t) => {
    const [member, other, [first, second]] = [take('members'), take('members'), takeBooks(2)];
    const page = await deskWithBasket(t, member, [first, lastCopy, second]);
    await lend(other, lastCopy);

    await page.getByRole('button', { name: 'Konfirmasi Peminjaman (F10)' }).click();
    await readDialog(page, '2 dari 3 buku dipinjamkan');
    assert.deepEqual(await page.locator('.lent-books div').allInnerTexts(), [`✓ ${first.title}`, `✓ ${second.title}`]);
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
    assert.deepEqual(await page.locator('.basket-row td:nth-child(4) p.truncate').allInnerTexts(), [lastCopy.title]);
    assert.equal(await page.locator('.basket-refusal').innerText(), refusal.body.message);
  });

  it('F1 and F2 move the focus, Escape resets the desk', async (t) => {
    const page = await deskWithBasket(t, take('members'), []);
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

  it('the ribbon quick scan identifies the member first, then adds books', async (t) => {
    const [member, book] = [take('members'), take('books')];
    const page = await suite.deskPage({ closedAfter: t });
    const quickScan = page.locator('input[name=quick-scan]');
    await quickScan.fill(member.nisn);
    await quickScan.press('Enter');
    await page.locator('.member-name', { hasText: member.name }).waitFor();
    await quickScan.fill(book.barcode);
    await quickScan.press('Enter');
    await page.locator('.basket-row', { hasText: book.title }).waitFor();
    assert.deepEqual(await basketTitles(page), [book.title]);
  });
});
