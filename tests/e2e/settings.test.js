import assert from 'node:assert/strict';
import { before, beforeEach, describe, it } from 'node:test';
import { ruleKeys } from '../../ui/testing/libraryRules.js';
import { signedInSuite } from './browserSuite.js';
import { readDialog } from './harness.js';
import { bookField, closeDialog, memberField, scan } from './deskSession.js';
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

    await suite.api('PUT', '/modules/perpustakaan/settings', original);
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
