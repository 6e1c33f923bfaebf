import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { browserSuite } from './browserSuite.js';
import { startServiceDouble } from './harness.js';
import { openDesk, scriptedStorage } from './deskSession.js';
import { countPrints, ribbonCommand } from './reportSession.js';

const run = promisify(execFile);

// A dashboard with both series, so the charts are drawn whatever the local service's version.
const daily = Array.from({ length: 30 }, (_, day) => ({
  date: new Date(Date.UTC(2025, 2, 1 + day)).toISOString().slice(0, 10),
  loans: (day * 7) % 11,
  returns: (day * 5) % 9,
}));
const classes = [
  'Karya Umum',
  'Filsafat',
  'Agama',
  'Ilmu Sosial',
  'Bahasa',
  'Sains',
  'Teknologi',
  'Kesenian',
  'Kesusastraan',
  'Sejarah',
];
const byClass = classes.map((label, index) => ({ class: `${index}00`, label, loans: index * 3 }));
const loans = Array.from({ length: 12 }, (_, index) => ({
  id: index + 1,
  loan_date: '2025-03-20',
  due_date: '2025-03-27',
  status: index % 3 === 0 ? 'returned' : 'borrowed',
  member_name: `Anggota ${index + 1}`,
  member_type: 'student',
  book_title: `Judul ${index + 1}`,
}));

describe('report charts', () => {
  const suite = browserSuite({
    startService: () =>
      startServiceDouble({
        'POST /api/perpustakaan/desktop/ping': () => ({ body: { data: {} } }),
        'GET /api/modules/perpustakaan/dashboard': () => ({
          body: {
            data: {
              total_books: 40,
              total_copies: 90,
              active_loans: 8,
              overdue_loans: 8,
              total_fines_collected: 0,
              daily_circulation: daily,
              loans_by_ddc: byClass,
            },
          },
        }),
        'GET /api/modules/perpustakaan/loans': () => ({ body: { data: loans } }),
      }),
  });
  let page;
  let workDir;

  before(async () => {
    page = await suite.browser.newPage();
    workDir = await mkdtemp(join(tmpdir(), 'kawira-report-charts-'));
    await openDesk(page, suite.ui.url, scriptedStorage(suite.service.baseUrl, 'Sekolah Uji Grafik'));
    await countPrints(page);
    await (await ribbonCommand(page, 'LAPORAN', 'Laporan Sirkulasi')).click();
    await page.locator('.reports-view .loan-row').first().waitFor();
  });
  after(async () => {
    if (workDir) await rm(workDir, { recursive: true, force: true });
  });

  // How many pixels of each canvas under `selector` have been drawn on.
  const drawnPixels = (selector) =>
    page.evaluate((canvases) => {
      return [...document.querySelectorAll(canvases)].map((canvas) => {
        const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        let drawn = 0;
        for (let i = 3; i < data.length; i += 4) if (data[i] > 0) drawn += 1;
        return drawn;
      });
    }, selector);

  it('draws the daily and the DDC chart under the cards', async () => {
    await page.locator('.reports-view .daily-chart canvas').waitFor();
    await page.waitForFunction(() => document.querySelectorAll('.reports-view canvas').length === 2);
    await page.waitForFunction(() =>
      [...document.querySelectorAll('.reports-view canvas')].every(
        (canvas) => canvas.getBoundingClientRect().width > 200,
      ),
    );
    const drawn = await drawnPixels('.reports-view canvas');
    assert.equal(drawn.length, 2);
    for (const pixels of drawn) assert.ok(pixels > 1000, `a chart is drawn (${pixels} pixels)`);
  });

  it('prints both charts with the report, at their paper size', async () => {
    await page.getByRole('button', { name: 'Cetak Laporan' }).click();
    await page.waitForFunction(() => window.printCalls === 1);
    const printed = await drawnPixels('body > .report-printout canvas');
    assert.equal(printed.length, 2);
    for (const pixels of printed) assert.ok(pixels > 1000, `a printed chart is drawn (${pixels} pixels)`);

    const pdfPath = join(workDir, 'grafik.pdf');
    await page.pdf({ path: pdfPath, preferCSSPageSize: true, printBackground: true });
    if (process.env.KAWIRA_KEEP_REPORT_PDF) await run('cp', [pdfPath, process.env.KAWIRA_KEEP_REPORT_PDF]);
    const text = (await run('pdftotext', [pdfPath, '-'])).stdout.replace(/\s+/g, ' ');
    assert.ok(text.includes('Peminjaman & Pengembalian 30 Hari Terakhir'));
    assert.ok(text.includes('Peminjaman per Kelas Utama DDC'));
    assert.ok(text.includes('Sekolah Uji Grafik'));
    assert.equal((text.match(/Judul \d+/g) ?? []).length, 12);
    const pages = Number((await run('pdfinfo', [pdfPath])).stdout.match(/Pages:\s+(\d+)/)[1]);
    assert.equal(pages, 1, 'heading, figures, both charts and 12 log rows fit one A4 page');
  });
});
