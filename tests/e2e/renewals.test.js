import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { describe, it } from 'node:test';
import { signedInSuite, sparePool } from './browserSuite.js';
import { bookField, closeDialog, lendToPupil, memberField, scan } from './deskSession.js';
import { ageLoan, readDialog } from './harness.js';
import { ribbonCommand } from './workViews.js';

// Renewing a loan at the desk and undoing a lending made by mistake, against the local service.
// Every case takes its own pupil, adds its own book and opens its own desk.
describe('renewals and the undoing of a lending', () => {
  const suite = signedInSuite();
  const take = sparePool(suite, () => false);
  const unique = () => randomBytes(4).toString('hex').toUpperCase();

  async function newBook() {
    const answer = await suite.api('POST', '/modules/perpustakaan/books', {
      title: `Uji Perpanjang ${unique()}`,
      author: 'Penulis Uji',
      total_copies: 1,
    });
    assert.equal(answer.status, 201, JSON.stringify(answer.body));
    return answer.body.data;
  }

  async function loansOfBook(book) {
    return (await suite.api('GET', `/modules/perpustakaan/loans?book_id=${book.id}&per_page=100`)).body.data;
  }

  async function deskWithMember(t, member) {
    const page = await suite.deskPage({ closedAfter: t });
    await scan(page, memberField(page), member.nisn);
    await page.locator('.member-name', { hasText: member.name }).waitFor();
    return page;
  }

  async function confirmRenewal(page) {
    await readDialog(page, 'Perpanjang Peminjaman?');
    await page.locator('.swal2-confirm').click();
  }

  it('a loan is renewed from the member panel, then F8 is refused at the rules limit', async (t) => {
    const [member, book] = [take('members'), await newBook()];
    await lendToPupil(suite.api, suite.service, member, book, { daysBack: 3 });
    const [lent] = await loansOfBook(book);
    const page = await deskWithMember(t, member);

    await page.locator('.active-loan .renew-button').click();
    await confirmRenewal(page);
    await readDialog(page, 'Peminjaman Diperpanjang');
    const [renewed] = await loansOfBook(book);
    assert.equal(renewed.renewals, 1);
    assert.ok(renewed.due_date > lent.due_date, `${renewed.due_date} after ${lent.due_date}`);
    await closeDialog(page);

    await page.keyboard.press('F8');
    await confirmRenewal(page);
    const refusal = await readDialog(page, 'Perpanjangan Ditolak');
    assert.match(refusal.text, /sudah diperpanjang 1 kali; batas perpanjangan untuk siswa 1 kali/);
    await closeDialog(page);
    const [after] = await loansOfBook(book);
    assert.equal(after.renewals, 1);
    assert.equal(after.due_date, renewed.due_date);
  });

  it('a loan long past due is renewed from the overdue list, keeps its fine and leaves the list', async (t) => {
    const [member, book] = [take('members'), await newBook()];
    // Older than any loan of the demo school, so it heads the list, most overdue first.
    await lendToPupil(suite.api, suite.service, member, book, { daysBack: 900 });
    const page = await suite.deskPage({ closedAfter: t });
    await ribbonCommand(page, 'BERANDA', 'Pinjaman Jatuh Tempo');
    const row = page.locator('.overdue-panel .overdue-row', { hasText: book.title });
    await row.locator('.overdue-renew').click();
    await confirmRenewal(page);
    await readDialog(page, 'Peminjaman Diperpanjang');
    await closeDialog(page);
    await row.waitFor({ state: 'detached' });

    const [renewed] = await loansOfBook(book);
    assert.equal(renewed.renewals, 1);
    assert.equal(renewed.is_overdue, false);
    assert.ok(renewed.fine_accrued > 0, 'the fine run up before the renewal is still owed');
  });

  async function lendAtDesk(t, member, book) {
    const page = await deskWithMember(t, member);
    await scan(page, bookField(page), book.barcode);
    await page.keyboard.press('F10');
    await readDialog(page, 'Peminjaman Berhasil!');
    const [loan] = await loansOfBook(book);
    assert.equal(loan.status, 'borrowed');
    return { page, loan };
  }

  it('"Batalkan" in the lending result within two minutes leaves the loan cancelled and the copy on the shelf', async (t) => {
    const [member, book] = [take('members'), await newBook()];
    const { page } = await lendAtDesk(t, member, book);
    await page.locator('.swal2-deny', { hasText: 'Batalkan' }).click();
    await readDialog(page, 'Peminjaman Dibatalkan');
    await closeDialog(page);

    const [cancelled] = await loansOfBook(book);
    assert.equal(cancelled.status, 'cancelled');
    // The copy is free again: the same book lends to another pupil.
    await lendToPupil(suite.api, suite.service, take('members'), book);
  });

  it('"Batalkan" once the lending is older than two minutes is refused and the loan stays', async (t) => {
    const [member, book] = [take('members'), await newBook()];
    const { page, loan } = await lendAtDesk(t, member, book);
    ageLoan(suite.service, loan.id, 121);
    await page.locator('.swal2-deny', { hasText: 'Batalkan' }).click();
    const refusal = await readDialog(page, 'Peminjaman Tidak Dapat Dibatalkan');
    assert.match(refusal.text, /hanya dapat dibatalkan dalam 2 menit/);
    await closeDialog(page);
    const [kept] = await loansOfBook(book);
    assert.equal(kept.status, 'borrowed');
  });
});
