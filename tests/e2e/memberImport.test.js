// A new school's first day from the browser: the school and its operator made with
// `kawira-service admin`, its pupils brought in from the national student list (.xlsx) and its
// staff from a CSV with `kawira-service import-members`, then a loan at the desk to an imported
// pupil found by the NISN on their card.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, describe, it } from 'node:test';
import { browserSuite } from './browserSuite.js';
import { bookField, closeDialog, memberField, scan, serviceApi } from './deskSession.js';
import {
  postToService,
  readDialog,
  serviceBin,
  signInThroughDialog,
  startLocalService,
  verifyThroughSetup,
  waitForWorkspace,
} from './harness.js';

const memberList = resolve(dirname(fileURLToPath(import.meta.url)), '../support/member_list.py');
const school = { code: 'SMPIMPOR', name: 'SMP Negeri 12 Impor' };
const operator = { login: 'rina@smpimpor.sch.id', password: 'sandi-rina-2027' };

const imports = (database) => ['import-members', '--db', database, '--school', school.code];

function run(program, args, input = '') {
  const result = spawnSync(program, args, { input, encoding: 'utf8' });
  assert.equal(result.status, 0, `${program} ${args.join(' ')}\n${result.stderr}`);
  return result.stdout.trim();
}

describe('a new school imports its members and lends to a pupil on day one', () => {
  let dir;
  let token;
  const suite = browserSuite({ startService: newSchoolWithItsLists });

  async function newSchoolWithItsLists() {
    dir = await mkdtemp(join(tmpdir(), 'kawira-e2e-import-'));
    const database = join(dir, 'library.db');
    token = run(serviceBin, ['admin', '--db', database, 'add-school', '--code', school.code, '--name', school.name]);
    run(
      serviceBin,
      [
        'admin',
        '--db',
        database,
        'add-operator',
        '--school',
        school.code,
        '--name',
        'Bu Rina',
        '--email',
        operator.login,
      ],
      `${operator.password}\n`,
    );
    const pupils = join(dir, 'peserta-didik.xlsx');
    const staff = join(dir, 'pegawai.csv');
    run(memberList, ['pupils', pupils, '--count', '1000', '--school', school.name]);
    run(memberList, ['staff', staff, '--count', '30']);
    assert.match(run(serviceBin, [...imports(database), pupils]), /: 1000 ditambahkan, 0 diperbarui/);
    assert.match(run(serviceBin, [...imports(database), staff]), /: 30 ditambahkan, 0 diperbarui/);
    return startLocalService({ database, args: [] });
  }
  after(async () => {
    await rm(dir, { recursive: true, force: true });
  });

  it('the desk finds the pupil by NISN and lends them a book', async (t) => {
    const session = (
      await postToService(suite.service.apiUrl, '/perpustakaan/desktop/login', {
        school_identifier: school.code,
        api_token: token,
        login: operator.login,
        password: operator.password,
      })
    ).body.data;
    const api = serviceApi(suite.service.apiUrl, session);
    const added = await api('POST', '/modules/perpustakaan/books', {
      title: 'Laskar Pelangi',
      author: 'Andrea Hirata',
      total_copies: 2,
    });
    assert.equal(added.status, 201, JSON.stringify(added.body));
    const book = added.body.data;

    const page = await suite.browser.newPage();
    t.after(() => page.close());
    await page.goto(suite.ui.url);
    await verifyThroughSetup(page, { apiUrl: suite.service.apiUrl, code: school.code, token });
    await readDialog(page, 'Sekolah Terverifikasi!');
    await waitForWorkspace(page);
    await page.locator('.swal2-popup').waitFor({ state: 'detached' });
    await signInThroughDialog(page, operator);
    await page.locator('.circulation-desk').waitFor();

    // Pupil 500 of the list: "Sari Hidayat 501", NISN 0100000500, class 9E.
    await scan(page, memberField(page), '0100000500');
    const panel = await page.locator('.member-panel').innerText();
    assert.match(panel, /Sari Hidayat 501/);
    assert.match(panel, /NISN: 0100000500/);
    await scan(page, bookField(page), book.barcode);
    await page.keyboard.press('F10');
    const dialog = await readDialog(page, 'Peminjaman Berhasil!');
    assert.match(dialog.text, /Buku berhasil dipinjamkan kepada Sari Hidayat 501\./);
    await closeDialog(page);

    const loans = (await api('GET', `/modules/perpustakaan/loans?book_id=${book.id}&per_page=10`)).body.data;
    assert.deepEqual(
      loans.map((loan) => [loan.member_name, loan.borrower_identifier, loan.status]),
      [['Sari Hidayat 501', '0100000500', 'borrowed']],
    );

    // Next year's list, without the first ten pupils: the first one has left, and the desk says so.
    const nextYear = join(dir, 'peserta-didik-2028.xlsx');
    run(memberList, ['pupils', nextYear, '--count', '1000', '--gone', '10', '--changed', '50', '--new', '20']);
    assert.match(
      run(serviceBin, [...imports(join(dir, 'library.db')), nextYear, '--mark-missing-left']),
      /: 20 ditambahkan, 50 diperbarui, 940 tidak berubah, 10 keluar\./,
    );
    await scan(page, memberField(page), '0100000000');
    await page
      .locator('.member-panel', {
        hasText:
          'Peminjaman ditolak: Adi Pratama 1 sudah tidak aktif sebagai anggota (keluar dari sekolah) dan tidak dapat meminjam.',
      })
      .waitFor();
  });
});
