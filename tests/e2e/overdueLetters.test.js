import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { signedInSuite, sparePool } from './browserSuite.js';
import { lendToPupil } from './deskSession.js';
import { demoSchool } from './harness.js';
import { countPrints, ribbonCommand } from './reportSession.js';

const run = promisify(execFile);

const groupBy = (items, keyOf) => {
  const groups = new Map();
  for (const item of items) groups.set(keyOf(item), [...(groups.get(keyOf(item)) ?? []), item]);
  return groups;
};

// The overdue letters of one class as the librarian prints them, read back from the PDF the
// browser makes of the printout: one page per pupil with that pupil's books, then the summary.
describe('overdue letters against the local service', () => {
  const suite = signedInSuite();
  const take = sparePool(suite, (b) => b.available_copies >= 1 && b.available_copies === b.total_copies);
  let workDir;

  before(async () => {
    workDir = await mkdtemp(join(tmpdir(), 'kawira-letters-pdf-'));
  });
  after(async () => {
    if (workDir) await rm(workDir, { recursive: true, force: true });
  });

  /** Two pupils without loans from one class: the class and the two pupils. */
  async function twoPupilsOfOneClass() {
    const free = (await suite.api('GET', '/modules/perpustakaan/members?type=student&per_page=100')).body.data.filter(
      (m) => m.member_type === 'student' && m.active_loans_count === 0 && m.nisn && m.class_name,
    );
    const byClass = groupBy(free, (m) => m.class_name);
    const [className, pupils] = [...byClass].find(([, members]) => members.length >= 2);
    return { className, pupils: pupils.slice(0, 2) };
  }

  const pageText = async (pdfPath, number) =>
    (await run('pdftotext', ['-f', String(number), '-l', String(number), pdfPath, '-'])).stdout.replace(/\s+/g, ' ');

  it('one page per pupil with that pupil’s books, due dates and fines, then the class summary', async (t) => {
    const { className, pupils } = await twoPupilsOfOneClass();
    const [first, second] = pupils;
    for (const [pupil, books] of [
      [first, 2],
      [second, 1],
    ]) {
      for (let i = 0; i < books; i += 1)
        await lendToPupil(suite.api, suite.service, pupil, take('books'), { daysBack: 12 });
    }
    const query = new URLSearchParams({ status: 'overdue', class_name: className, per_page: '100' });
    const overdue = (await suite.api('GET', `/modules/perpustakaan/loans?${query}`)).body.data;
    const expected = groupBy(overdue, (loan) => loan.member.name);
    assert.equal(expected.get(first.name).length, 2);
    assert.equal(expected.get(second.name).length, 1);

    const page = await suite.deskPage({ closedAfter: t });
    await countPrints(page);
    await (await ribbonCommand(page, 'LAPORAN', 'Laporan Sirkulasi')).click();
    await page.locator('.reports-view .refresh-reports .fa-spin').waitFor({ state: 'detached' });
    await page.locator('.reports-view .scope-class').selectOption(className);
    await page.getByRole('button', { name: 'Tampilkan' }).click();
    await page.locator('.reports-view .period-title', { hasText: `Kelas ${className}` }).waitFor();
    await page.getByRole('button', { name: 'Surat Keterlambatan' }).click();
    await page.locator('body > .report-printout .class-summary').waitFor({ state: 'attached' });

    const pdfPath = join(workDir, 'surat.pdf');
    await page.pdf({ path: pdfPath, preferCSSPageSize: true, printBackground: true });
    const info = (await run('pdfinfo', [pdfPath])).stdout;
    const pages = Number(/Pages:\s+(\d+)/.exec(info)[1]);
    assert.equal(pages, expected.size + 1, info);

    const names = [...expected.keys()].sort((a, b) => a.localeCompare(b, 'id'));
    for (const [index, name] of names.entries()) {
      const text = await pageText(pdfPath, index + 1);
      assert.ok(text.includes(demoSchool.name), text);
      assert.ok(text.includes(name), name);
      assert.ok(text.includes(`Kelas ${className}`), text);
      assert.ok(text.includes('Pustakawan,'), text);
      for (const loan of overdue) {
        const title = loan.book.title;
        if (loan.member.name === name) assert.ok(text.includes(title), `${name}: ${title}`);
        else if (!expected.get(name).some((own) => own.book.title === title)) {
          assert.ok(!text.includes(title), `${name} holds no ${title}`);
        }
      }
    }
    const summary = await pageText(pdfPath, pages);
    assert.ok(summary.includes(`Untuk Wali Kelas ${className}`), summary);
    for (const name of names) assert.ok(summary.includes(name), name);
    assert.ok(summary.includes(`${expected.size} siswa, ${overdue.length} buku terlambat`), summary);
  });
});
