import assert from 'node:assert/strict';
import { before, describe, it } from 'node:test';
import { demoSchool, openWithStorage, signInThroughDialog, waitForWorkspace } from './harness.js';
import { frameEvents } from '../../ui/testing/frameEvents.js';
import { browserSuite } from './browserSuite.js';

// The office frame around the work views, signed in at the demo school of the local service.
describe('office frame', () => {
  const suite = browserSuite();
  let page;
  const consoleLines = [];

  before(async () => {
    page = await suite.browser.newPage();
    page.on('console', (message) => consoleLines.push(message.text()));
    await openWithStorage(page, suite.ui.url, {
      kawira_api_url: suite.service.apiUrl,
      kawira_school_code: demoSchool.code,
      kawira_api_token: demoSchool.apiToken,
      kawira_school_name: demoSchool.name,
    });
    await waitForWorkspace(page);
    await signInThroughDialog(page, demoSchool);
    await page.evaluate((names) => {
      window.frameEventsSeen = [];
      for (const name of names) window.addEventListener(name, (event) => window.frameEventsSeen.push(event.type));
    }, frameEvents);
  });

  const takeEvents = () =>
    page.evaluate(() => {
      const seen = window.frameEventsSeen;
      window.frameEventsSeen = [];
      return seen;
    });
  const frontTab = () => page.locator('.document-tab-active').innerText();
  const tabTitles = () => page.locator('.document-tab').allInnerTexts();
  const centreTitle = () => page.locator('.title-centre > span').nth(2).innerText();
  const ribbonTab = (label) => page.locator('.ribbon-tab', { hasText: label });
  const exactly = (text) => new RegExp(`^${text.replace(/[()/]/g, '\\$&')}$`);
  const command = (label) => page.locator('.ribbon-commands button').filter({ hasText: exactly(label) });
  // A view may answer a command with a dialog of its own (the desk's quick return); close it.
  async function closeAnyDialog() {
    const popup = page.locator('.swal2-popup');
    if (!(await popup.isVisible())) return;
    const cancel = page.locator('.swal2-cancel');
    await ((await cancel.isVisible()) ? cancel : page.locator('.swal2-confirm')).click();
    await popup.waitFor({ state: 'detached' });
  }
  async function closeAllButDesk() {
    while ((await page.locator('.tab-close').count()) > 0) await page.locator('.tab-close').first().click();
  }

  // The service's count of loans past due, asked as the signed-in page asks it.
  const overdueAtService = () =>
    page.evaluate(async () => {
      const response = await fetch(`${localStorage.getItem('kawira_api_url')}/modules/perpustakaan/dashboard`, {
        headers: {
          Authorization: `Bearer ${localStorage.getItem('kawira_auth_token')}`,
          'X-School-Id': localStorage.getItem('kawira_school_id'),
        },
      });
      return (await response.json()).data.overdue_loans;
    });

  it('every ribbon command opens its tab under its title or sends its event', async () => {
    // The frame reads the day's figures at sign-in, so the overdue command carries the service's count.
    const overdue = await overdueAtService();
    const commands = [
      ['BERANDA', 'Meja Sirkulasi', { tab: 'Meja Sirkulasi Kilat (F1)' }],
      ['BERANDA', 'Pengembalian', { tab: 'Meja Sirkulasi Kilat (F1)', events: ['kawira:open_return'] }],
      ['BERANDA', `Pinjaman Jatuh Tempo (${overdue})`, { tab: 'Meja Sirkulasi Kilat (F1)' }],
      ['BERANDA', 'Reservasi Buku Mandiri', { tab: 'Reservasi Buku Mandiri' }],
      ['BERANDA', 'Katalog', { tab: 'Katalog Buku' }],
      ['BERANDA', 'Cetak Label', { tab: 'Cetak Label & Barcode' }],
      [
        'KATALOG BUKU',
        'Tambah Buku',
        { tab: 'Katalog Buku', events: ['kawira:add_book'], dialog: 'Tambah Judul Buku Baru' },
      ],
      ['KATALOG BUKU', 'Import Excel', { events: ['kawira:import_books'] }],
      ['KATALOG BUKU', 'Daftar Seluruh Koleksi', { tab: 'Katalog Buku' }],
      ['KATALOG BUKU', 'Ekspor CSV / Excel', { events: ['kawira:export_books'] }],
      ['KATALOG BUKU', 'Klasifikasi DDC', { tab: 'Klasifikasi DDC 000-900' }],
      ['KATALOG BUKU', 'Stok Opname', { tab: 'Stok Opname' }],
      ['DDC & LABEL', 'Struktur DDC', { tab: 'Klasifikasi DDC 000-900' }],
      [
        'DDC & LABEL',
        'Generate DDC',
        { tab: 'Klasifikasi DDC 000-900', events: ['kawira:generate_ddc'], dialog: 'Generate DDC Standar?' },
      ],
      ['DDC & LABEL', 'Label Punggung Buku', { tab: 'Cetak Label & Barcode' }],
      ['DDC & LABEL', 'Barcode ISBN', { tab: 'Cetak Label & Barcode' }],
      ['ANGGOTA', 'Anggota Siswa', { tab: 'Anggota Siswa' }],
      ['ANGGOTA', 'Guru & Pegawai', { tab: 'Anggota Guru & Pegawai' }],
      ['LAPORAN', 'Laporan Sirkulasi', { tab: 'Laporan & Statistik Sirkulasi' }],
      ['LAPORAN', 'Cetak PDF Laporan', { events: ['kawira:print_report'] }],
      ['PENGATURAN', 'Kebijakan Kuota', { tab: 'Pengaturan Perpustakaan' }],
    ];
    for (const [ribbon, label, expected] of commands) {
      await closeAllButDesk();
      // A command that only sends an event must leave the tab in front where it was.
      await page.locator('.tab-new').click();
      await takeEvents();
      await ribbonTab(ribbon).click();
      await command(label).click();
      await page.waitForTimeout(50);
      // A view that is created by the command itself asks once its chunk has loaded.
      if (expected.dialog) await page.locator('.swal2-title', { hasText: expected.dialog }).waitFor();
      await closeAnyDialog();
      const what = `${ribbon} › ${label}`;
      assert.equal(await frontTab(), expected.tab ?? 'Koleksi Buku Baru', what);
      assert.equal(await centreTitle(), expected.tab ?? 'Koleksi Buku Baru', what);
      assert.deepEqual(await takeEvents(), expected.events ?? [], what);
    }
    await closeAllButDesk();
  });

  it('the labels tab keeps the title of whichever button opened it first', async () => {
    await ribbonTab('BERANDA').click();
    await command('Cetak Label').click();
    await page.locator('.quick-circulation').click();
    await page.locator('.quick-labels').click();
    assert.equal(await frontTab(), 'Cetak Label & Barcode');
    await page.locator('.document-tab-active .tab-close').click();

    await page.locator('.quick-labels').click();
    assert.equal(await frontTab(), 'Cetak Label & Barcode Buku');
    await page.locator('.quick-circulation').click();
    await command('Cetak Label').click();
    assert.equal(await frontTab(), 'Cetak Label & Barcode Buku');
    await closeAllButDesk();
  });

  it('folding hides the command area; a ribbon tab unfolds it; Ctrl+F1 folds and unfolds', async () => {
    await page.locator('.ribbon-fold').click();
    await page.locator('.ribbon-commands').waitFor({ state: 'detached' });
    assert.equal(await page.locator('.ribbon-tab-raised').count(), 0);
    await ribbonTab('LAPORAN').click();
    await page.locator('.ribbon-commands').waitFor();
    assert.equal(await page.locator('.ribbon-tab-raised').innerText(), 'LAPORAN');

    await page.keyboard.press('Control+F1');
    await page.locator('.ribbon-commands').waitFor({ state: 'detached' });
    await page.keyboard.press('Control+F1');
    await page.locator('.ribbon-commands').waitFor();
    await ribbonTab('BERANDA').click();
  });

  it('the plus button adds catalogue tabs; closing the front tab brings its left neighbour forward', async () => {
    await page.locator('.tab-new').click();
    await page.waitForTimeout(5);
    await page.locator('.tab-new').click();
    await page.waitForTimeout(5);
    await page.locator('.tab-new').click();
    assert.deepEqual(await tabTitles(), [
      'Meja Sirkulasi Kilat (F1)',
      'Koleksi Buku Baru',
      'Koleksi Buku Baru',
      'Koleksi Buku Baru',
    ]);
    const ids = await page.locator('.document-tab').evaluateAll((tabs) => tabs.map((tab) => tab.dataset.tabId));
    assert.ok(
      ids.slice(1).every((id) => /^catalog-\d{13}$/.test(id)),
      ids.join(),
    );
    assert.equal(await page.locator('.document-tab-active').getAttribute('data-tab-id'), ids[3]);

    await page.locator(`[data-tab-id="${ids[2]}"]`).click();
    await page.locator(`[data-tab-id="${ids[2]}"] .tab-close`).click();
    assert.equal(await page.locator('.document-tab-active').getAttribute('data-tab-id'), ids[1]);
    await page.locator(`[data-tab-id="${ids[3]}"] .tab-close`).click();
    assert.equal(await page.locator('.document-tab-active').getAttribute('data-tab-id'), ids[1]);
    assert.equal(await page.locator('[data-tab-id="circulation"] .tab-close').count(), 0);
    await closeAllButDesk();
  });

  it('a crowded strip scrolls so that the tab in front is in view', async () => {
    for (let i = 0; i < 10; i++) {
      await page.locator('.tab-new').click();
      await page.waitForTimeout(2);
    }
    const strip = await page.locator('.document-tab').first().locator('..').boundingBox();
    const visible = async (selector) => {
      const box = await page.locator(selector).boundingBox();
      return box.x >= strip.x - 1 && box.x + box.width <= strip.x + strip.width + 1;
    };
    assert.equal(await visible('.document-tab-active'), true);
    // The pinned desk tab stays at the strip's start while the others scroll.
    assert.equal(await visible('[data-tab-id="circulation"]'), true);
    await page.locator('.quick-circulation').click();
    await page.waitForTimeout(100);
    assert.equal(await visible('[data-tab-id="circulation"]'), true);
    await closeAllButDesk();
  });

  it('F5 refreshes without reloading the page; F3 opens the label tab', async () => {
    await page.evaluate(() => (window.notReloaded = true));
    await takeEvents();
    await page.locator('body').click({ position: { x: 600, y: 790 } });
    await page.keyboard.press('F5');
    await page.waitForFunction(() => window.frameEventsSeen.includes('kawira:refresh_data'));
    assert.equal(await page.evaluate(() => window.notReloaded), true);
    await page.keyboard.press('F3');
    assert.equal(await frontTab(), 'Cetak Label & Barcode Buku');
    await closeAllButDesk();
  });

  it('the window buttons outside the desktop host write their fallback lines', async () => {
    consoleLines.length = 0;
    await page.locator('.window-minimize').click();
    await page.locator('.window-maximize').click();
    await page.locator('.window-close').click();
    const fallbackLines = () => consoleLines.filter((line) => line.startsWith('Window '));
    for (let i = 0; i < 100 && fallbackLines().length < 3; i++) await page.waitForTimeout(20);
    assert.deepEqual(fallbackLines(), [
      'Window minimize fallback',
      'Window toggle maximize fallback',
      'Window close fallback',
    ]);
  });

  it('at 760 px the pill and the figures are hidden and the clock still runs', async () => {
    await page.setViewportSize({ width: 760, height: 600 });
    assert.equal(await page.locator('.connection-pill').isVisible(), false);
    assert.equal(await page.locator('.status-figures').isVisible(), false);
    assert.equal(await page.locator('.product-name').isVisible(), true);
    const first = await page.locator('.status-clock').innerText();
    assert.match(first, /^\d{2}\.\d{2}\.\d{2}$/);
    await page.waitForFunction((shown) => document.querySelector('.status-clock').textContent !== shown, first, {
      timeout: 3000,
    });
    await page.setViewportSize({ width: 620, height: 600 });
    assert.equal(await page.locator('.product-name').isVisible(), false);
    await page.setViewportSize({ width: 1280, height: 800 });
    assert.equal(await page.locator('.connection-pill').isVisible(), true);
    assert.equal(await page.locator('.status-figures').isVisible(), true);
  });

  it('sign-out asks first: "Batal" keeps the session, "Ya, Keluar" closes the tabs under the sign-in', async () => {
    await page.locator('.tab-new').click();
    await ribbonTab('PENGATURAN').click();
    await command('Keluar Sesi').click();
    await page.locator('.swal2-popup').waitFor();
    assert.equal(await page.locator('.swal2-title').innerText(), 'Konfirmasi Keluar Sesi');
    await page.locator('.swal2-cancel', { hasText: 'Batal' }).click();
    await page.locator('.swal2-popup').waitFor({ state: 'detached' });
    assert.equal(await page.getByText('Masuk Petugas Pustaka').count(), 0);

    await command('Keluar Sesi').click();
    await page.locator('.swal2-confirm', { hasText: 'Ya, Keluar' }).click();
    await page.getByText('Masuk Petugas Pustaka').waitFor();
    // The next operator finds none of the previous one's tabs.
    assert.deepEqual(await tabTitles(), ['Meja Sirkulasi Kilat (F1)']);
    assert.equal(await page.locator('.status-operator').innerText(), 'Petugas Pustaka');
    // The title bar stays usable above the sign-in dialog.
    await page.locator('.quick-circulation').click();
    assert.equal(await frontTab(), 'Meja Sirkulasi Kilat (F1)');
  });
});
