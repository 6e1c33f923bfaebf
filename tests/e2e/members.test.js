import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite } from './browserSuite.js';
import { openListView, recordQueries, ribbonCommand } from './workViews.js';

// The member directory against the demo school; every case opens its own page.
describe('member directory against the local service', () => {
  const suite = signedInSuite();
  let page;

  async function openStudents() {
    page = await suite.deskPage();
    return openListView(page, 'ANGGOTA', 'Anggota Siswa', {
      pathEnd: '/modules/perpustakaan/members',
      firstRow: '.members-tab .member-row',
    });
  }

  const table = () => page.locator('.members-tab:visible');
  const names = () => table().locator('.member-name').allInnerTexts();
  const firstNumber = () => table().locator('.member-row td').first().innerText();

  async function closePage() {
    await page?.close();
  }

  it('"Anggota Siswa" asks for page 1 of 15 students without a search and shows them', async (t) => {
    t.after(closePage);
    const queries = await openStudents();
    assert.deepEqual(queries, [{ page: '1', per_page: '15', type: 'student' }]);
    const expected = (await suite.api('GET', '/modules/perpustakaan/members?type=student&per_page=15&page=1')).body;
    assert.deepEqual(
      await names(),
      expected.data.map((m) => m.name),
    );
    assert.equal(await table().locator('.members-total').innerText(), String(expected.meta.total));
    assert.equal(
      await table().locator('.member-type-toggle button', { hasText: 'Siswa' }).getAttribute('aria-pressed'),
      'true',
    );
    assert.equal(await table().locator('thead th').nth(3).innerText(), 'KELAS');
    assert.equal(await page.locator('.document-tab-active').innerText(), 'Anggota Siswa');
  });

  it('pages through the students to the last page, where "Selanjutnya" is disabled', async (t) => {
    t.after(closePage);
    await openStudents();
    const { last_page: lastPage } = (await suite.api('GET', '/modules/perpustakaan/members?type=student&per_page=15'))
      .body.meta;
    assert.ok(lastPage >= 3, 'the demo school has at least three pages of students');
    const next = table().getByRole('button', { name: 'Selanjutnya' });
    const previous = table().getByRole('button', { name: 'Sebelumnya' });
    assert.equal(await previous.isDisabled(), true);
    for (let pageNo = 2; pageNo <= lastPage; pageNo += 1) {
      await next.click();
      await table()
        .locator('.pager-position', { hasText: `Halaman ${pageNo} dari ${lastPage}` })
        .waitFor();
      await table().locator('.member-row').first().waitFor();
      if (pageNo === 3) assert.equal(await firstNumber(), '31');
    }
    assert.equal(await next.isDisabled(), true);
    assert.equal(await previous.isDisabled(), false);
    const expected = (await suite.api('GET', `/modules/perpustakaan/members?type=student&per_page=15&page=${lastPage}`))
      .body.data;
    assert.deepEqual(
      await names(),
      expected.map((m) => m.name),
    );
  });

  it('typing a name sends one search after the last key', async (t) => {
    t.after(closePage);
    const queries = await openStudents();
    const [wanted] = (await suite.api('GET', '/modules/perpustakaan/members?type=student&per_page=15&page=2')).body
      .data;
    queries.length = 0;
    // Every key of the name within one task, so each restarts the pause before it can end.
    await table()
      .locator('.member-search input')
      .evaluate((input, text) => {
        for (let length = 1; length <= text.length; length += 1) {
          input.value = text.slice(0, length);
          input.dispatchEvent(new Event('input', { bubbles: true }));
        }
      }, ` ${wanted.name} `);
    await table().locator('.member-row', { hasText: wanted.name }).first().waitFor();
    await table().locator('.table-loading-row').waitFor({ state: 'detached' });
    assert.deepEqual(queries, [{ page: '1', per_page: '15', type: 'student', search: wanted.name }]);
    for (const name of await names()) assert.match(name, new RegExp(wanted.name));
  });

  it('"Guru & Pegawai" empties the search, changes the placeholder and the fourth heading', async (t) => {
    t.after(closePage);
    const queries = await openStudents();
    const search = table().locator('.member-search input');
    assert.equal(await search.getAttribute('placeholder'), 'Cari nama, NISN, atau kelas...');
    await search.fill('zzz');
    await table().locator('.table-empty-row').waitFor();
    queries.length = 0;
    await table().getByRole('button', { name: 'Guru & Pegawai' }).click();
    await table().locator('.member-row').first().waitFor();
    assert.equal(await search.inputValue(), '');
    assert.equal(await search.getAttribute('placeholder'), 'Cari nama guru, NIP, atau NIK...');
    assert.equal(await table().locator('thead th').nth(3).innerText(), 'JABATAN / POSISI');
    assert.deepEqual(queries[0], { page: '1', per_page: '15', type: 'employee' });
    const staff = (await suite.api('GET', '/modules/perpustakaan/members?type=employee&per_page=15')).body.data;
    assert.deepEqual(
      await names(),
      staff.map((m) => m.name),
    );
  });

  it('the ribbon\'s "Guru & Pegawai" opens its own tab on teachers and staff', async (t) => {
    t.after(closePage);
    await openStudents();
    const queries = recordQueries(page, '/modules/perpustakaan/members');
    await ribbonCommand(page, 'ANGGOTA', 'Guru & Pegawai');
    await table().locator('.member-row').first().waitFor();
    assert.deepEqual(queries, [{ page: '1', per_page: '15', type: 'employee' }]);
    assert.equal(
      await table().locator('.member-type-toggle button', { hasText: 'Guru & Pegawai' }).getAttribute('aria-pressed'),
      'true',
    );
    assert.deepEqual(await page.locator('.document-tab').allInnerTexts(), [
      'Meja Sirkulasi Kilat (F1)',
      'Anggota Siswa',
      'Anggota Guru & Pegawai',
    ]);
  });

  it('"Sirkulasi" on a student identifies that student at the desk', async (t) => {
    t.after(closePage);
    await openStudents();
    const [, student] = (await suite.api('GET', '/modules/perpustakaan/members?type=student&per_page=15')).body.data;
    await table().locator('.member-row', { hasText: student.name }).getByRole('button', { name: 'Sirkulasi' }).click();
    await page.locator('.circulation-desk .member-name').waitFor();
    assert.equal(await page.locator('.document-tab-active').innerText(), 'Meja Sirkulasi Kilat (F1)');
    assert.equal(await page.locator('.circulation-desk .member-name').innerText(), student.name);
    assert.equal(await page.locator('.circulation-desk .member-identity').innerText(), `NISN: ${student.nisn}`);
  });
});
