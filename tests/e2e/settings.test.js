import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { before, beforeEach, describe, it } from 'node:test';
import { ruleKeys } from '../../ui/testing/libraryRules.js';
import { signedInSuite } from './browserSuite.js';
import { demoSchool, postToService, readDialog, serviceBin } from './harness.js';
import { bookField, closeDialog, freePupils, memberField, openDesk, scan, signedInStorage } from './deskSession.js';
import { closeDocumentTab, ribbonCommand } from './reportSession.js';

const SETTINGS_TITLE = 'Pengaturan Perpustakaan';

async function openSettings(page) {
  await (await ribbonCommand(page, 'PENGATURAN', 'Kebijakan Kuota')).click();
  await page.locator('.settings-view').waitFor();
}

const formValues = (page) =>
  Promise.all(ruleKeys.map((key) => page.locator(`.settings-view input[name=${key}]`).inputValue()));
const saveButton = (page) => page.getByRole('button', { name: 'Simpan Perubahan' });

describe('library settings against the local service', () => {
  const suite = signedInSuite();
  let page;

  // Puts the rules back as they were, whatever version they have reached meanwhile.
  async function restoreRules(rules) {
    const { version: _version, ...values } = rules;
    const restored = await suite.api('PUT', '/modules/perpustakaan/settings', values);
    assert.equal(restored.status, 200, JSON.stringify(restored.body));
  }

  beforeEach(async () => {
    await page?.close();
    page = await suite.deskPage();
  });

  async function rulesRead() {
    await page.locator('.settings-view .rules-state').waitFor({ state: 'detached' });
  }

  it('the form shows the rules of the service', async () => {
    const rules = (await suite.api('GET', '/modules/perpustakaan/settings')).body.data;
    await openSettings(page);
    await rulesRead();
    assert.deepEqual(
      await formValues(page),
      ruleKeys.map((key) => String(rules[key])),
    );
  });

  it('a saved student maximum of 2 is what the desk applies: quota 2, a third book refused', async () => {
    const original = (await suite.api('GET', '/modules/perpustakaan/settings')).body.data;
    await openSettings(page);
    await rulesRead();
    await page.locator('.settings-view input[name=student_max_books]').fill('2');
    await saveButton(page).click();
    await readDialog(page, 'Pengaturan Disimpan');
    await page.locator('.swal2-container').waitFor({ state: 'detached' });
    assert.deepEqual((await suite.api('GET', '/modules/perpustakaan/settings')).body.data, {
      ...original,
      student_max_books: 2,
      version: original.version + 1,
    });

    const students = (await suite.api('GET', '/modules/perpustakaan/members?type=student&per_page=100')).body.data;
    const pupil = students.find((member) => member.active_loans_count === 0 && member.nisn);
    const shelf = (await suite.api('GET', '/modules/perpustakaan/books?per_page=100')).body.data.filter(
      (book) => book.available_copies >= 1,
    );
    await page.locator('.document-tab', { hasText: 'Meja Sirkulasi' }).click();
    await scan(page, memberField(page), pupil.nisn);
    assert.equal(await page.locator('.loans-tile p').nth(1).innerText(), '0 / 2');
    await scan(page, bookField(page), shelf[0].barcode);
    await scan(page, bookField(page), shelf[1].barcode);
    await scan(page, bookField(page), shelf[2].barcode);
    const refusal = await readDialog(page, 'Batas Kuota Pinjam Tercapai');
    assert.match(refusal.text, /maksimal 2 buku/);
    await closeDialog(page);
    assert.equal(await page.locator('.basket-row').count(), 2);

    await restoreRules(original);
  });

  it('an emptied field is refused with the service message', async () => {
    const rules = (await suite.api('GET', '/modules/perpustakaan/settings')).body.data;
    const refused = await suite.api('PUT', '/modules/perpustakaan/settings', { ...rules, student_loan_duration: '' });
    assert.equal(refused.status >= 400, true);
    await openSettings(page);
    await rulesRead();
    await page.locator('.settings-view input[name=student_loan_duration]').fill('');
    await saveButton(page).click();
    const dialog = await readDialog(page, 'Gagal Menyimpan');
    assert.equal(dialog.text, refused.body.message);
    await closeDialog(page);
    assert.deepEqual((await suite.api('GET', '/modules/perpustakaan/settings')).body.data, rules);
  });

  it('while the rules cannot be read the form says so and cannot save; reading again enables saving', async () => {
    const rules = (await suite.api('GET', '/modules/perpustakaan/settings')).body.data;
    const writes = [];
    page.on('request', (request) => {
      if (request.method() === 'PUT' && request.url().endsWith('/modules/perpustakaan/settings')) writes.push(request);
    });
    await page.route('**/modules/perpustakaan/settings', (route) => route.abort('connectionrefused'));
    await openSettings(page);
    await page.locator('.settings-view .rules-state', { hasText: 'belum terbaca' }).waitFor();
    assert.deepEqual(await formValues(page), ['7', '3', '14', '5', '1000', '0']);
    assert.equal(await saveButton(page).isDisabled(), true);
    await saveButton(page).click({ force: true });
    assert.equal(writes.length, 0);

    await page.unroute('**/modules/perpustakaan/settings');
    await page.getByRole('button', { name: 'Baca Ulang' }).click();
    await rulesRead();
    assert.deepEqual(
      await formValues(page),
      ruleKeys.map((key) => String(rules[key])),
    );
    assert.equal(await saveButton(page).isDisabled(), false);
    await closeDocumentTab(page, SETTINGS_TITLE);
  });

  it('a save from a form read before another save is refused, and "Muat Ulang" shows the newer rules', async () => {
    const original = (await suite.api('GET', '/modules/perpustakaan/settings')).body.data;
    await openSettings(page);
    await rulesRead();
    const newer = await suite.api('PUT', '/modules/perpustakaan/settings', {
      ...original,
      fine_per_day: original.fine_per_day + 500,
    });
    assert.equal(newer.status, 200, JSON.stringify(newer.body));
    await page.locator('.settings-view input[name=grace_period_days]').fill(String(original.grace_period_days + 3));
    await saveButton(page).click();
    const dialog = await readDialog(page, 'Gagal Menyimpan');
    assert.equal(
      dialog.text,
      'Aturan peminjaman sudah diubah oleh petugas lain sejak dibuka. Muat ulang untuk melihat aturan terbaru.',
    );
    const stored = (await suite.api('GET', '/modules/perpustakaan/settings')).body.data;
    assert.deepEqual(stored, newer.body.data);
    await page.getByRole('button', { name: 'Muat Ulang' }).click();
    await page.locator('.swal2-container').waitFor({ state: 'detached' });
    await rulesRead();
    assert.deepEqual(
      await formValues(page),
      ruleKeys.map((key) => String(stored[key])),
    );
    await saveButton(page).click();
    await readDialog(page, 'Pengaturan Disimpan');
    assert.equal((await suite.api('GET', '/modules/perpustakaan/settings')).body.data.version, stored.version + 1);
    await page.locator('.swal2-container').waitFor({ state: 'detached' });
    await restoreRules(original);
  });

  it('the two rules that refuse a loan are saved from the form', async () => {
    const original = (await suite.api('GET', '/modules/perpustakaan/settings')).body.data;
    await openSettings(page);
    await rulesRead();
    const limit = page.locator('.settings-view input[name=block_lending_fine_above]');
    assert.equal(await limit.isDisabled(), original.block_lending_when_overdue !== 1);
    await page.getByText('Tolak peminjaman bila ada keterlambatan').click();
    assert.equal(await limit.isDisabled(), original.block_lending_when_overdue === 1);
    if (original.block_lending_when_overdue === 1)
      await page.getByText('Tolak peminjaman bila ada keterlambatan').click();
    await limit.fill('15000');
    await saveButton(page).click();
    await readDialog(page, 'Pengaturan Disimpan');
    const stored = (await suite.api('GET', '/modules/perpustakaan/settings')).body.data;
    assert.deepEqual([stored.block_lending_when_overdue, stored.block_lending_fine_above], [1, 15000]);
    await page.locator('.swal2-container').waitFor({ state: 'detached' });
    await restoreRules(original);
  });

  it('the connection test names the latency that the network row shows', async () => {
    await openSettings(page);
    await page.getByRole('button', { name: /Perangkat/ }).click();
    assert.equal(await saveButton(page).count(), 0);
    await page.getByRole('button', { name: 'Tes Koneksi Ping Server' }).click();
    const dialog = await readDialog(page, 'Koneksi Server Normal');
    const [, latency] = dialog.text.match(/^Latensi respons: (\d+) ms\.$/);
    assert.equal(await page.locator('.settings-view .network-state').innerText(), `Online (${latency} ms)`);
    await closeDialog(page);
  });

  it("a closed range added in Settings moves the desk's due-date preview past it", async () => {
    const rules = (await suite.api('GET', '/modules/perpustakaan/settings')).body.data;
    // The days as the page counts them: the preview's due date, the closure around it and the
    // first open day after it, in the browser's own calendar.
    const days = await page.evaluate((loanDays) => {
      const local = (offset) => {
        const now = new Date();
        return new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset);
      };
      const iso = (d) =>
        `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
      const shown = new Intl.DateTimeFormat('id-ID', { day: '2-digit', month: 'short', year: 'numeric' });
      return {
        due: shown.format(local(loanDays)),
        start: iso(local(loanDays - 2)),
        end: iso(local(loanDays + 3)),
        reopens: shown.format(local(loanDays + 4)),
      };
    }, rules.student_loan_duration);
    const pupil = (await freePupils(suite.api))[0];
    const preview = () => page.locator('.loan-duration').innerText();
    try {
      await scan(page, memberField(page), pupil.nisn);
      assert.match(await preview(), new RegExp(`Jatuh tempo: ${days.due}\\)`));

      await openSettings(page);
      await page.locator('.section-closed-days').click();
      await page.locator('input[name=closed_days_name]').fill('Libur Uji Jatuh Tempo');
      await page.locator('input[name=closed_days_start]').fill(days.start);
      await page.locator('input[name=closed_days_end]').fill(days.end);
      await page.getByRole('button', { name: 'Tambah Hari Libur' }).click();
      await readDialog(page, 'Hari Libur Disimpan');
      await page.locator('.swal2-container').waitFor({ state: 'detached' });
      await page.locator('.closed-days-row', { hasText: 'Libur Uji Jatuh Tempo' }).waitFor();

      await page.locator('.document-tab', { hasText: 'Meja Sirkulasi' }).click();
      await scan(page, memberField(page), pupil.nisn);
      assert.match(await preview(), new RegExp(`Jatuh tempo: ${days.reopens}\\)`));
    } finally {
      const kept = (await suite.api('GET', '/modules/perpustakaan/settings/closed-days')).body.data;
      for (const closure of kept.filter((c) => c.name === 'Libur Uji Jatuh Tempo')) {
        await suite.api('DELETE', `/modules/perpustakaan/settings/closed-days/${closure.id}`);
      }
    }
  });
});

describe('library settings with the service stopped', () => {
  const suite = signedInSuite();
  let page;

  before(async () => {
    page = await suite.deskPage();
    await suite.service.stop();
  });

  it('opening the tab cannot lead to a save of the defaults', async () => {
    await openSettings(page);
    await page.locator('.settings-view .rules-state', { hasText: 'belum terbaca' }).waitFor();
    assert.equal(await saveButton(page).isDisabled(), true);
    assert.equal(await page.getByRole('button', { name: 'Baca Ulang' }).isEnabled(), true);
  });

  it('the connection test fails with "Gagal Ping Server" and the row reads "Offline"', async () => {
    await openSettings(page);
    await page.getByRole('button', { name: /Perangkat/ }).click();
    await page.getByRole('button', { name: 'Tes Koneksi Ping Server' }).click();
    const dialog = await readDialog(page);
    assert.equal(dialog.title, 'Gagal Ping Server');
    assert.equal(dialog.text, 'Network Error');
    assert.equal(await page.locator('.settings-view .network-state').innerText(), 'Offline');
  });
});

describe('library settings for a librarian', () => {
  const suite = signedInSuite();
  const librarian = { name: 'Pustakawan Uji', email: 'pustakawan.uji@sekolah.sch.id', password: 'sandi-pustaka-2026' };
  let session;

  before(() => {
    const made = spawnSync(
      serviceBin,
      [
        'admin',
        '--db',
        suite.service.dbPath,
        'add-operator',
        '--school',
        demoSchool.code,
        '--name',
        librarian.name,
        '--email',
        librarian.email,
        '--role',
        'librarian',
      ],
      { input: `${librarian.password}\n`, encoding: 'utf8' },
    );
    assert.equal(made.status, 0, made.stderr);
  });

  before(async () => {
    const answer = await postToService(suite.service.apiUrl, '/perpustakaan/desktop/login', {
      school_identifier: demoSchool.code,
      api_token: demoSchool.apiToken,
      login: librarian.email,
      password: librarian.password,
    });
    assert.equal(answer.status, 200, JSON.stringify(answer.body));
    session = answer.body.data;
    assert.deepEqual(session.user.roles, ['librarian']);
  });

  async function settingsPage(t, user) {
    const page = await suite.browser.newPage();
    t.after(() => page.close());
    await openDesk(page, suite.ui.url, signedInStorage(suite.service.apiUrl, { ...session, user }));
    await openSettings(page);
    await page.locator('.settings-view .rules-state').waitFor({ state: 'detached' });
    return page;
  }

  it('sees the rules read-only, with a note and no save', async (t) => {
    const page = await settingsPage(t, session.user);
    assert.equal(
      await page.locator('.settings-view .rules-read-only').innerText(),
      'Hanya administrator sekolah yang dapat mengubah aturan peminjaman.',
    );
    assert.equal(await saveButton(page).count(), 0);
    assert.equal(await page.locator('.settings-view input[name=student_max_books]').isDisabled(), true);
  });

  it('a save under a librarian session is refused by the service, with its text', async (t) => {
    const before = (await suite.api('GET', '/modules/perpustakaan/settings')).body.data;
    // The workstation still holds the record of an operator who was an administrator at sign-in.
    const page = await settingsPage(t, { ...session.user, roles: ['admin'] });
    await page.locator('.settings-view input[name=fine_per_day]').fill(String(before.fine_per_day + 500));
    await saveButton(page).click();
    const dialog = await readDialog(page, 'Gagal Menyimpan');
    assert.equal(dialog.text, 'Hanya administrator sekolah yang dapat mengubah aturan peminjaman.');
    assert.deepEqual((await suite.api('GET', '/modules/perpustakaan/settings')).body.data, before);
  });
});
