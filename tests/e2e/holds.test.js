import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { describe, it } from 'node:test';
import { signedInSuite, sparePool } from './browserSuite.js';
import { frontCatalogue, nextListAnswer, openCatalogue, waitForRows } from './catalogSession.js';
import { bookField, closeDialog, lendToPupil, memberField, quickReturn, scan } from './deskSession.js';
import { readDialog } from './harness.js';

// Holding a title at the desk, the returned copy kept for the first in the queue, and a renewal
// refused while the title is held, against the local service. Every case takes its own pupils
// and adds its own book.
describe('holds at the desk', () => {
  const suite = signedInSuite();
  const take = sparePool(suite, () => false);
  const unique = () => randomBytes(4).toString('hex').toUpperCase();

  async function newBook() {
    const answer = await suite.api('POST', '/modules/perpustakaan/books', {
      title: `Uji Pesan ${unique()}`,
      author: 'Penulis Uji',
      total_copies: 1,
    });
    assert.equal(answer.status, 201, JSON.stringify(answer.body));
    return answer.body.data;
  }

  async function loansOfBook(book) {
    return (await suite.api('GET', `/modules/perpustakaan/loans?book_id=${book.id}&per_page=100`)).body.data;
  }

  async function queueOf(book) {
    return (await suite.api('GET', `/modules/perpustakaan/books/${book.id}/holds`)).body.data;
  }

  async function identify(page, member) {
    await scan(page, memberField(page), member.nisn);
    await page.locator('.member-name', { hasText: member.name }).waitFor();
  }

  it('"Pesan" queues the pupil; the returned copy is kept for the first in the queue and lent only to them', async (t) => {
    const [borrower, first, second, book] = [take('members'), take('members'), take('members'), await newBook()];
    const loan = await lendToPupil(suite.api, suite.service, borrower, book);
    const page = await suite.deskPage({ closedAfter: t });

    await identify(page, first);
    await scan(page, bookField(page), book.barcode);
    await readDialog(page, 'Stok Buku Habis');
    await page.locator('.swal2-deny', { hasText: 'Pesan' }).click();
    const placed = await readDialog(page, 'Pesanan Dicatat');
    assert.match(placed.text, /urutan ke-1/);
    await closeDialog(page);
    const queued = await suite.api('POST', '/modules/perpustakaan/holds', { member_id: second.id, book_id: book.id });
    assert.equal(queued.status, 201, JSON.stringify(queued.body));
    assert.equal(queued.body.data.position, 2);

    await page.keyboard.press('Escape');
    await quickReturn(page, book.barcode);
    const returned = await readDialog(page, 'Pengembalian Berhasil!');
    const label = first.class_name ? `${first.name}, ${first.class_name}` : first.name;
    assert.ok(returned.text.includes(`Simpan untuk: ${label}`), returned.text);
    await closeDialog(page);
    const [kept, waiting] = await queueOf(book);
    assert.equal(kept.member_id, first.id);
    assert.equal(kept.status, 'ready');
    assert.equal(waiting.member_id, second.id);

    // The second in the queue is told there is no copy for them, and the service refuses it too.
    await identify(page, second);
    await scan(page, bookField(page), book.barcode);
    await readDialog(page, 'Stok Buku Habis');
    await closeDialog(page);
    const refused = await suite.api('POST', '/modules/perpustakaan/loans', {
      borrower_id: second.id,
      book_id: book.id,
    });
    assert.equal(refused.status, 409, JSON.stringify(refused.body));
    await page.keyboard.press('Escape');

    await identify(page, first);
    await page.locator('.ready-holds .ready-hold', { hasText: book.title }).waitFor();
    await scan(page, bookField(page), book.barcode);
    await page.locator('.basket-table tbody tr', { hasText: book.title }).waitFor();
    await page.keyboard.press('F10');
    await readDialog(page, 'Peminjaman Berhasil!');
    const lent = (await loansOfBook(book)).find((entry) => entry.id !== loan.id);
    assert.equal(lent.borrower_id, first.id);
    assert.equal(lent.status, 'borrowed');
    const [next] = await queueOf(book);
    assert.equal(next.member_id, second.id);
    assert.equal(next.status, 'queued');
  });

  it('"Pesan" in the catalogue queues the pupil whose card is scanned into it', async (t) => {
    const [borrower, holder, book] = [take('members'), take('members'), await newBook()];
    await lendToPupil(suite.api, suite.service, borrower, book);
    const page = await suite.deskPage({ closedAfter: t });
    await openCatalogue(page);
    const answered = nextListAnswer(page);
    await frontCatalogue(page).locator('input[type=search]').fill(book.title);
    await answered;
    await waitForRows(page);
    await frontCatalogue(page).locator('.book-row', { hasText: book.title }).getByLabel('Pesan').click();
    await readDialog(page, 'Pesan Buku');
    await page.locator('.swal2-input').fill(holder.nisn);
    await page.locator('.swal2-confirm').click();
    const placed = await readDialog(page, 'Pesanan Dicatat');
    assert.match(placed.text, new RegExp(`${holder.name} masuk antrean buku`));
    await closeDialog(page);
    const [queued] = await queueOf(book);
    assert.equal(queued.member_id, holder.id);
    assert.equal(queued.status, 'queued');
  });

  it('a renewal is refused while another pupil holds the title', async (t) => {
    const [borrower, holder, book] = [take('members'), take('members'), await newBook()];
    await lendToPupil(suite.api, suite.service, borrower, book, { daysBack: 3 });
    const held = await suite.api('POST', '/modules/perpustakaan/holds', { member_id: holder.id, book_id: book.id });
    assert.equal(held.status, 201, JSON.stringify(held.body));
    const page = await suite.deskPage({ closedAfter: t });
    await identify(page, borrower);

    await page.locator('.active-loan .renew-button').click();
    await readDialog(page, 'Perpanjang Peminjaman?');
    await page.locator('.swal2-confirm').click();
    const refusal = await readDialog(page, 'Perpanjangan Ditolak');
    assert.match(refusal.text, /sedang dipesan oleh 1 anggota lain/);
    await closeDialog(page);
    const [loan] = await loansOfBook(book);
    assert.equal(loan.renewals, 0);
  });
});
