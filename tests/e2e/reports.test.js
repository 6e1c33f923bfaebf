import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { signedInSuite } from './browserSuite.js';
import { demoSchool } from './harness.js';
import { closeDocumentTab, countPrints, printCalls, ribbonCommand, settleTasks } from './reportSession.js';

const run = promisify(execFile);
const REPORT_TITLE = 'Laporan & Statistik Sirkulasi';
const rupiah = (amount) => `Rp ${amount.toLocaleString('id-ID')}`;
const isLate = (loan, now) =>
  loan.status !== 'returned' &&
  Boolean(loan.due_date) &&
  new Date(/T/.test(loan.due_date) ? loan.due_date : `${loan.due_date}T00:00:00Z`) < now;

describe('reports against the local service', () => {
  const suite = signedInSuite();
  let page;
  let workDir;

  before(async () => {
    workDir = await mkdtemp(join(tmpdir(), 'kawira-report-pdf-'));
    page = await suite.deskPage();
    await countPrints(page);
  });
  after(async () => {
    if (workDir) await rm(workDir, { recursive: true, force: true });
  });

  async function openReports() {
    await (await ribbonCommand(page, 'LAPORAN', 'Laporan Sirkulasi')).click();
    await page.locator('.reports-view .loan-row').first().waitFor();
    await page.locator('.reports-view .refresh-reports .fa-spin').waitFor({ state: 'detached' });
  }

  it('the cards hold the service figures, the log its 50 latest loans, and the frame the overdue count and fines owed', async () => {
    const dashboard = (await suite.api('GET', '/modules/perpustakaan/dashboard')).body.data;
    const latest = (await suite.api('GET', '/modules/perpustakaan/loans?per_page=50')).body.data;
    await openReports();

    const cards = await page.locator('.reports-view .figure-value').allInnerTexts();
    assert.deepEqual(cards, [
      String(dashboard.total_books || dashboard.total_titles),
      String(dashboard.total_copies || dashboard.total_exemplars),
      String(dashboard.active_loans || dashboard.borrowed_count),
      String(dashboard.overdue_loans || dashboard.overdue_count),
      rupiah(dashboard.total_fines_collected || dashboard.total_fines),
    ]);

    // The charts come with the service's series, and only then.
    assert.equal(
      await page.locator('.reports-view .daily-chart canvas').count(),
      dashboard.daily_circulation?.length ? 1 : 0,
    );
    assert.equal(await page.locator('.reports-view .ddc-chart canvas').count(), dashboard.loans_by_ddc?.length ? 1 : 0);

    const rows = page.locator('.reports-view .loan-row');
    assert.equal(latest.length, 50);
    assert.equal(await rows.count(), 50);
    const titles = await page.locator('.reports-view .loan-row td:nth-child(3) > div:first-child').allInnerTexts();
    assert.deepEqual(
      titles,
      latest.map((loan) => loan.book?.title || loan.book_title),
    );
    const now = new Date();
    const labels = await page.locator('.reports-view .loan-status').allInnerTexts();
    const expectedLabels = latest.map((loan) =>
      loan.status === 'returned' ? 'Dikembalikan' : isLate(loan, now) ? 'Terlambat' : 'Dipinjam',
    );
    assert.deepEqual(labels, expectedLabels);
    assert.ok(labels.includes('Terlambat'), 'the demo school has overdue loans among the latest 50');
    assert.equal(
      await page.locator('.reports-view .late-due').count(),
      expectedLabels.filter((label) => label === 'Terlambat').length,
    );

    await (await ribbonCommand(page, 'BERANDA', `Pinjaman Jatuh Tempo (${dashboard.overdue_loans})`)).waitFor();
    assert.equal(await page.locator('.status-overdue').innerText(), String(dashboard.overdue_loans));
    assert.ok(
      dashboard.unpaid_fines_total !== dashboard.total_fines_collected,
      'outstanding and collected fines differ in the demo school',
    );
    assert.equal(await page.locator('.status-fines').innerText(), rupiah(dashboard.unpaid_fines_total));
  });

  it('"Cetak PDF Laporan" prints while the tab is open, in front or not, and does nothing once it is closed', async () => {
    await openReports();
    const before = await printCalls(page);
    const printCommand = await ribbonCommand(page, 'LAPORAN', 'Cetak PDF Laporan');
    await printCommand.click();
    await page.waitForFunction((count) => window.printCalls === count + 1, before);

    await page.locator('.document-tab', { hasText: 'Meja Sirkulasi' }).click();
    await printCommand.click();
    await page.waitForFunction((count) => window.printCalls === count + 2, before);

    await closeDocumentTab(page, REPORT_TITLE);
    await printCommand.click();
    await settleTasks(page);
    assert.equal(await printCalls(page), before + 2);
    assert.equal(await page.locator('body > .report-printout').count(), 0);
  });

  it('the printed report is an A4 page with the heading, the five figures and the log, without the frame', async () => {
    const dashboard = (await suite.api('GET', '/modules/perpustakaan/dashboard')).body.data;
    const latest = (await suite.api('GET', '/modules/perpustakaan/loans?per_page=50')).body.data;
    await openReports();
    await page.getByRole('button', { name: 'Cetak Laporan' }).click();
    await page.locator('body > .report-printout .loan-row').first().waitFor({ state: 'attached' });

    const pdfPath = join(workDir, 'laporan.pdf');
    await page.pdf({ path: pdfPath, preferCSSPageSize: true, printBackground: true });
    if (process.env.KAWIRA_KEEP_REPORT_PDF) await run('cp', [pdfPath, process.env.KAWIRA_KEEP_REPORT_PDF]);
    const info = (await run('pdfinfo', [pdfPath])).stdout;
    assert.match(info, /Page size:.*\(A4\)/);
    const text = (await run('pdftotext', [pdfPath, '-'])).stdout.replace(/\s+/g, ' ');

    assert.ok(text.startsWith(` ${REPORT_TITLE}`) || text.startsWith(REPORT_TITLE), text.slice(0, 200));
    assert.ok(text.includes(demoSchool.name));
    assert.match(text, /Dicetak: \d{2} \w{3} \d{4}, \d{2}\.\d{2}/);
    for (const caption of ['Total Judul Buku', 'Total Eksemplar', 'Sedang Dipinjam', 'Jatuh Tempo', 'Denda Diterima']) {
      assert.ok(text.includes(caption.toUpperCase()), caption);
    }
    for (const figure of [
      dashboard.total_books,
      dashboard.total_copies,
      dashboard.active_loans,
      dashboard.overdue_loans,
    ]) {
      assert.ok(text.includes(` ${figure} `), String(figure));
    }
    assert.ok(text.includes(rupiah(dashboard.total_fines_collected)));
    assert.equal((text.match(/\b(Dikembalikan|Terlambat|Dipinjam)\b/g) ?? []).length, 50);
    for (const loan of latest) assert.ok(text.includes(loan.book?.call_number), loan.book?.call_number);
    for (const frameText of [
      'BERANDA',
      'KATALOG BUKU',
      'SIAP',
      'Meja Sirkulasi Kilat',
      'Pindai Kartu',
      'Cetak Laporan',
      'Segarkan',
      'Jatuh Tempo:',
    ]) {
      assert.ok(!text.includes(frameText), `"${frameText}" is not on paper`);
    }

    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await page.locator('body > .report-printout').waitFor({ state: 'detached' });
    assert.equal(await page.locator('#report-print-page').count(), 0);
    assert.ok((await readFile(pdfPath)).length > 0);
  });
});
