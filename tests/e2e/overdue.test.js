import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite } from './browserSuite.js';

import { ribbonCommand } from './workViews.js';
import { readDialog } from './harness.js';

// The overdue list at the desk, against the demo school (about half of its loans out are past
// due). Every case opens its own page; the return case returns a loan no other case reads.
describe('overdue loans at the desk against the local service', () => {
  const suite = signedInSuite();
  let page;

  async function closePage() {
    await page?.close();
  }

  async function overdueAtService() {
    const { body } = await suite.api('GET', '/modules/perpustakaan/loans?status=overdue&per_page=15&page=1');
    return body;
  }

  async function openOverdue() {
    page = await suite.deskPage();
    await ribbonCommand(page, 'BERANDA', 'Pinjaman Jatuh Tempo');
    await page.locator('.overdue-panel .overdue-row').first().waitFor();
  }

  const panelRows = () => page.locator('.overdue-panel .overdue-row');

  it("the ribbon's overdue command lists the loans past due, most overdue first, with days late", async (t) => {
    t.after(closePage);
    const expected = await overdueAtService();
    assert.ok(expected.data.length > 0, 'the demo school has overdue loans');
    await openOverdue();
    assert.equal(await page.locator('.document-tab-active').innerText(), 'Meja Sirkulasi Kilat (F1)');
    assert.equal(await page.locator('.overdue-total').innerText(), String(expected.meta.total));
    const cards = await page.locator('.overdue-panel .overdue-card').allInnerTexts();
    assert.deepEqual(
      cards,
      expected.data.map((loan) => loan.borrower_identifier),
    );
    const days = await page.locator('.overdue-panel .overdue-days').allInnerTexts();
    assert.deepEqual(
      days,
      expected.data.map((loan) => `${loan.days_late} hari`),
    );
    const late = expected.data.map((loan) => loan.days_late);
    assert.deepEqual(
      late,
      [...late].sort((a, b) => b - a),
    );
    assert.ok(late.every((d) => d > 0));
  });

  it('a click on a row identifies its member at the desk', async (t) => {
    t.after(closePage);
    const [, loan] = (await overdueAtService()).data;
    await openOverdue();
    await panelRows().filter({ hasText: loan.borrower_identifier }).first().click();
    await page.locator('.circulation-desk .member-name').waitFor();
    assert.equal(await page.locator('.circulation-desk .member-name').innerText(), loan.member_name);
    assert.ok(
      (await page.locator('.circulation-desk .active-loan').allInnerTexts()).some((text) => text.includes('TERLAMBAT')),
    );
  });

  it('a return at the desk removes the loan from the list', async (t) => {
    t.after(closePage);
    const before = await overdueAtService();
    const loan = before.data.at(-1);
    await openOverdue();
    await panelRows().filter({ hasText: loan.borrower_identifier }).first().click();
    await page.locator('.circulation-desk .member-name').waitFor();
    const title = loan.book?.title ?? loan.book_title;
    await page.locator('.active-loan', { hasText: title }).first().getByRole('button', { name: 'Kembalikan' }).click();
    await readDialog(page, 'Pengembalian Buku');
    await page.getByRole('button', { name: 'Kembalikan Buku' }).click();
    await readDialog(page, 'Buku Telah Dikembalikan');
    await page.locator('.swal2-container').waitFor({ state: 'detached' });
    await page.locator('.overdue-total', { hasText: String(before.meta.total - 1) }).waitFor();
    const ids = (await overdueAtService()).data.map((entry) => entry.id);
    assert.ok(!ids.includes(loan.id));
    assert.equal(await panelRows().count(), Math.min(15, before.meta.total - 1));
  });

  it('dismissed, the list stays away when the desk is opened again without the filter', async (t) => {
    t.after(closePage);
    await openOverdue();
    await page.getByRole('button', { name: 'Tutup Daftar Jatuh Tempo' }).click();
    await page.locator('.overdue-panel').waitFor({ state: 'detached' });
    await ribbonCommand(page, 'BERANDA', 'Meja Sirkulasi');
    await page.locator('.circulation-desk').waitFor();
    assert.equal(await page.locator('.overdue-panel').count(), 0);
    await ribbonCommand(page, 'BERANDA', 'Pinjaman Jatuh Tempo');
    await page.locator('.overdue-panel .overdue-row').first().waitFor();
  });
});
