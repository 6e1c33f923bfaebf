import assert from 'node:assert/strict';
import { afterEach, beforeEach, describe, it } from 'node:test';
import { signedInSuite } from './browserSuite.js';
import { ribbonCommand } from './workViews.js';
import { pressDialogButton } from './catalogSession.js';
import { readDialog } from './harness.js';

describe('DDC reference against the local service', () => {
  const suite = signedInSuite();
  let page;

  beforeEach(async () => {
    page = await suite.deskPage();
    await ribbonCommand(page, 'KATALOG BUKU', 'Klasifikasi DDC');
    await page.locator('.ddc-classification').waitFor();
  });
  afterEach(async () => {
    await page?.close();
  });

  const cardCodes = () => page.locator('.division-card .division-code').allInnerTexts();
  const filter = () => page.locator('input[name=divisionFilter]');
  const chooseClass = (code) => page.locator(`.main-class[data-class-code="${code}"]`).click();
  const emptyText = () => page.locator('.division-empty').innerText();

  it('opens on class 000 with its six cards', async () => {
    assert.equal(await page.locator('.document-tab-active').innerText(), 'Klasifikasi DDC 000-900');
    assert.equal(await page.locator('.class-badge').innerText(), 'Kelas 000');
    assert.equal(await page.locator('.class-name').innerText(), 'Karya Umum, Komputer & Informasi');
    assert.deepEqual(await cardCodes(), ['001', '004', '005', '020', '030', '070']);
    const mainClasses = await page.locator('.main-class').allInnerTexts();
    assert.equal(mainClasses.length, 10);
    assert.match(mainClasses[0], /^000\s+Karya Umum, Komputer & Informasi/);
    assert.equal(await page.locator('.main-class-selected').getAttribute('data-class-code'), '000');
  });

  it('filters the chosen class as typed; choosing a class empties the filter', async () => {
    const cases = [
      ['200', '297', ['297', '297.1', '297.2']],
      ['200', 'ISLAM', ['297']],
      ['200', 'islam ', []],
      ['400', '499', ['499.221']],
      ['500', 'kalkulus', ['510']],
      ['500', '   ', ['510', '530', '540', '570']],
    ];
    for (const [code, typed, expected] of cases) {
      await chooseClass(code);
      assert.equal(await filter().inputValue(), '', `choosing ${code} empties the filter`);
      await filter().fill(typed);
      assert.deepEqual(await cardCodes(), expected, `${code} / ${JSON.stringify(typed)}`);
      if (!expected.length) assert.equal(await emptyText(), 'Tidak ada sub-divisi DDC yang cocok dengan filter.');
    }

    await chooseClass('000');
    await filter().fill('Fisika');
    assert.equal(await emptyText(), 'Tidak ada sub-divisi DDC yang cocok dengan filter.');
    await chooseClass('500');
    assert.deepEqual(await cardCodes(), ['510', '530', '540', '570']);
  });

  it('cancelling the question sends nothing; confirming generates at the service', async () => {
    const posts = [];
    page.on('request', (request) => {
      if (request.method() === 'POST' && request.url().includes('/ddc/')) posts.push(request.url());
    });
    // By class: an open dialog hides the rest of the page from the accessibility tree.
    const button = page.locator('.generate-ddc', { hasText: 'Generate DDC Standar' });

    await button.click();
    assert.deepEqual(await readDialog(page, 'Generate DDC Standar?'), {
      title: 'Generate DDC Standar?',
      text: 'Sistem akan memeriksa dan melengkapi master klasifikasi DDC standar Perpustakaan Nasional RI ke database.',
    });
    await pressDialogButton(page, 'Batal');
    assert.deepEqual(posts, []);
    assert.equal(await button.isEnabled(), true);

    await button.click();
    await readDialog(page, 'Generate DDC Standar?');
    await page.locator('.swal2-confirm', { hasText: 'Ya, Generate' }).click();
    const result = await readDialog(page, 'DDC Berhasil Disinkronkan!');
    assert.match(result.text, /klasifikasi DDC/);
    assert.deepEqual(posts, [`${suite.service.apiUrl}/modules/perpustakaan/ddc/generate-defaults`]);
    assert.equal(await button.isEnabled(), true);
    await pressDialogButton(page, 'OK');
    assert.deepEqual(await cardCodes(), ['001', '004', '005', '020', '030', '070']);
  });

  it('the ribbon\'s "Generate DDC" asks in the DDC tab, also when it has to open it first', async () => {
    await page.locator('.document-tab-active .tab-close').click();
    await page.locator('.ddc-classification').waitFor({ state: 'detached' });
    await page.locator('.ribbon-tab', { hasText: 'DDC & LABEL' }).click();
    await page.locator('.ribbon-commands button', { hasText: 'Generate DDC' }).click();
    await readDialog(page, 'Generate DDC Standar?');
    assert.equal(await page.locator('.document-tab-active').innerText(), 'Klasifikasi DDC 000-900');
    await pressDialogButton(page, 'Batal');

    await page.locator('.document-tab', { hasText: 'Meja Sirkulasi' }).click();
    await page.locator('.ribbon-commands button', { hasText: 'Generate DDC' }).click();
    await readDialog(page, 'Generate DDC Standar?');
    assert.equal(await page.locator('.document-tab-active').innerText(), 'Klasifikasi DDC 000-900');
    await pressDialogButton(page, 'Batal');
  });
});
