import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, sparePool } from './browserSuite.js';
import { bookField, closeDialog, lendToPupil, memberField, quickReturn, scan } from './deskSession.js';
import { readDialog } from './harness.js';
import { ribbonCommand } from './workViews.js';

// Late returns, their fines and the day's figures at the desk against the local service. Every
// case lends its own books to its own pupil (dated back where it needs a late loan) and opens its
// own desk; the service's answers are the measure of what was recorded.
describe('fines and figures at the desk against the local service', () => {
  const suite = signedInSuite();
  const take = sparePool(suite, (b) => b.available_copies >= 1 && b.available_copies === b.total_copies);

  const rupiah = (amount) => `Rp ${new Intl.NumberFormat('id-ID').format(amount)}`;

  async function dashboard() {
    return (await suite.api('GET', '/modules/perpustakaan/dashboard')).body.data;
  }

  async function unpaidOf(member) {
    const answer = await suite.api('POST', '/modules/perpustakaan/qr/scan-member', { qr_content: member.nisn });
    return answer.body.data.member.unpaid_fines_total;
  }

  /** A loan of a fresh book to a fresh pupil, `daysLate` days past its due date: { member, book, loan }. */
  async function lateLoan(daysLate) {
    const [member, book] = [take('members'), take('books')];
    const lent = await lendToPupil(suite.api, suite.service, member, book, { daysBack: 7 + daysLate });
    const query = new URLSearchParams({ book_id: String(book.id), status: 'borrowed', per_page: '5' });
    const [loan] = (await suite.api('GET', `/modules/perpustakaan/loans?${query}`)).body.data.filter(
      (entry) => entry.id === lent.id,
    );
    assert.equal(loan.days_late, daysLate);
    assert.ok(loan.fine_accrued > 0, 'a late loan accrues a fine');
    return { member, book, loan };
  }

  const statusOverdue = (page) => page.locator('.status-overdue');

  it('a late quick return shows the fine; "Bayar Sekarang" records it paid', async (t) => {
    const { member, book, loan } = await lateLoan(3);
    const before = await dashboard();
    const page = await suite.deskPage({ closedAfter: t });
    await statusOverdue(page)
      .filter({ hasText: new RegExp(`^${before.overdue_loans}$`) })
      .waitFor();
    await quickReturn(page, book.barcode);
    await readDialog(page, 'Denda Keterlambatan');
    const late = (await page.locator('.late-fine').innerText()).replace(/\s+/g, ' ');
    assert.equal(late, `Peminjam: ${member.name} Terlambat: 3 hari Denda: ${rupiah(loan.fine_accrued)}`);
    await page.getByRole('button', { name: 'Bayar Sekarang' }).click();
    await readDialog(page, 'Pengembalian Berhasil!');
    assert.equal(
      await page.locator('.return-fine').innerText(),
      `Terlambat 3 hari. Denda ${rupiah(loan.fine_accrued)} telah dibayar.`,
    );
    await closeDialog(page);

    assert.equal(await unpaidOf(member), 0);
    const after = await dashboard();
    assert.equal(after.total_fines_collected, before.total_fines_collected + loan.fine_accrued);
    assert.equal(after.overdue_loans, before.overdue_loans - 1);
    await statusOverdue(page)
      .filter({ hasText: new RegExp(`^${after.overdue_loans}$`) })
      .waitFor();
  });

  it('closing the fine question returns nothing', async (t) => {
    const { book, loan } = await lateLoan(2);
    const page = await suite.deskPage({ closedAfter: t });
    await quickReturn(page, book.barcode);
    await readDialog(page, 'Denda Keterlambatan');
    await page.keyboard.press('Escape');
    await page.locator('.swal2-container').waitFor({ state: 'detached' });
    const query = new URLSearchParams({ book_id: String(book.id), status: 'borrowed', per_page: '5' });
    const out = (await suite.api('GET', `/modules/perpustakaan/loans?${query}`)).body.data;
    assert.deepEqual(
      out.map((entry) => entry.id),
      [loan.id],
    );
  });

  it('"Catat sebagai Tunggakan" leaves the fine unpaid on the panel; "Bayar Denda" then settles it', async (t) => {
    const { member, book, loan } = await lateLoan(4);
    const fine = loan.fine_accrued;
    const before = await dashboard();
    const page = await suite.deskPage({ closedAfter: t });
    await scan(page, memberField(page), member.nisn);
    assert.equal(await page.locator('.late-loan .late-badge').innerText(), 'TERLAMBAT 4 HARI');
    await quickReturn(page, book.barcode);
    await readDialog(page, 'Denda Keterlambatan');
    await page.getByRole('button', { name: 'Catat sebagai Tunggakan' }).click();
    await readDialog(page, 'Pengembalian Berhasil!');
    assert.equal(
      await page.locator('.return-fine').innerText(),
      `Terlambat 4 hari. Denda ${rupiah(fine)} dicatat sebagai tunggakan (belum lunas).`,
    );
    await closeDialog(page);
    assert.equal(await unpaidOf(member), fine);
    assert.equal((await dashboard()).total_fines_collected, before.total_fines_collected);

    // The member on screen is read again: the loan is gone and the fine is owed.
    await page.locator('.fines-tile', { hasText: rupiah(fine) }).waitFor();
    assert.equal(await page.locator('.active-loan').count(), 0);
    await page.getByRole('button', { name: 'Bayar Denda' }).click();
    await readDialog(page, 'Bayar Denda');
    assert.equal(await page.locator('.swal2-input').inputValue(), String(fine));
    await page.getByRole('button', { name: 'Ya, Bayar' }).click();
    const paid = await readDialog(page, 'Pembayaran Denda Berhasil');
    assert.match(paid.text, /Sisa denda belum lunas: Rp 0/);
    await closeDialog(page);

    assert.equal(await unpaidOf(member), 0);
    assert.equal((await dashboard()).total_fines_collected, before.total_fines_collected + fine);
    await page.locator('.fines-tile', { hasText: 'Rp 0' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Bayar Denda' }).count(), 0);
  });

  it('part of the unpaid fines can be paid; the rest stays owed', async (t) => {
    const { member, book, loan } = await lateLoan(5);
    const fine = loan.fine_accrued;
    const page = await suite.deskPage({ closedAfter: t });
    await quickReturn(page, book.barcode);
    await readDialog(page, 'Denda Keterlambatan');
    await page.getByRole('button', { name: 'Catat sebagai Tunggakan' }).click();
    await readDialog(page, 'Pengembalian Berhasil!');
    await closeDialog(page);
    await scan(page, memberField(page), member.nisn);
    await page.getByRole('button', { name: 'Bayar Denda' }).click();
    await readDialog(page, 'Bayar Denda');
    await page.locator('.swal2-input').fill(String(fine + 1));
    await page.getByRole('button', { name: 'Ya, Bayar' }).click();
    await page.locator('.swal2-validation-message', { hasText: `dari 1 sampai ${fine}` }).waitFor();
    await page.locator('.swal2-input').fill('1');
    await page.getByRole('button', { name: 'Ya, Bayar' }).click();
    const paid = await readDialog(page, 'Pembayaran Denda Berhasil');
    assert.match(paid.text, new RegExp(`Sisa denda belum lunas: ${rupiah(fine - 1)}`));
    await closeDialog(page);
    assert.equal(await unpaidOf(member), fine - 1);
    await page.locator('.fines-tile', { hasText: rupiah(fine - 1) }).waitFor();
  });

  it("the frame's overdue figures are the service's before the reports are ever opened", async (t) => {
    const figures = await dashboard();
    const page = await suite.deskPage({ closedAfter: t });
    await statusOverdue(page)
      .filter({ hasText: new RegExp(`^${figures.overdue_loans}$`) })
      .waitFor();
    assert.ok(figures.overdue_loans > 0, 'the demo school has overdue loans');
    assert.equal(
      await page.locator('.status-fines').innerText(),
      `Rp ${new Intl.NumberFormat('id-ID').format(figures.unpaid_fines_total)}`,
    );
    await page
      .locator('.ribbon-commands button', { hasText: `Pinjaman Jatuh Tempo (${figures.overdue_loans})` })
      .waitFor();
    assert.equal(await page.locator('.document-tab', { hasText: 'Laporan' }).count(), 0);
  });

  it('at 1366 × 768 with the overdue list open the basket and the F10 button stay in view', async (t) => {
    const [member, book] = [take('members'), take('books')];
    const page = await suite.deskPage({ viewport: { width: 1366, height: 768 }, closedAfter: t });
    await ribbonCommand(page, 'BERANDA', 'Pinjaman Jatuh Tempo');
    await page.locator('.overdue-panel .overdue-row').first().waitFor();
    await scan(page, memberField(page), member.nisn);
    await scan(page, bookField(page), book.barcode);
    // What is drawn at the centre of each element is that element: nothing covers or clips it.
    const onScreen = (selector) =>
      page.evaluate((css) => {
        const element = document.querySelector(css);
        const box = element.getBoundingClientRect();
        const x = box.left + box.width / 2;
        const y = box.top + box.height / 2;
        const inWindow = box.top >= 0 && box.bottom <= window.innerHeight && box.height > 0;
        return inWindow && element.contains(document.elementFromPoint(x, y));
      }, selector);
    assert.equal(await onScreen('.lend-button'), true, 'the F10 button is in view');
    assert.equal(await onScreen('.basket-row'), true, 'the basket row is in view');
    assert.equal(await onScreen('.overdue-panel .overdue-row'), true, 'the overdue list is in view');
    await page.keyboard.press('F10');
    await readDialog(page, 'Peminjaman Berhasil!');
    await closeDialog(page);
  });
});
