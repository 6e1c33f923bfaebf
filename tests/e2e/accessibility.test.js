import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, it } from 'node:test';
import { signedInSuite, sparePool } from './browserSuite.js';
import { openWithStorage, readDialog, waitForWorkspace } from './harness.js';
import { bookField, lendToPupil, memberField, quickReturn, scan } from './deskSession.js';
import { openCatalogue } from './catalogSession.js';
import { ribbonCommand } from './workViews.js';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// Colours fixed exactly by the look of the program, which no screen may change: the confirm
// buttons of returns, failures and the quota warning.
const FIXED_COLOURS = Object.freeze({
  confirmBackgrounds: ['rgb(16, 185, 129)', 'rgb(239, 68, 68)', 'rgb(245, 158, 11)'],
});

// Font Awesome draws its icons as glyphs of the Unicode private use area; one in an accessible
// name means an icon that is read out as part of the text.
const ICON_GLYPH = /[\uE000-\uF8FF]/u;

/** The critical and serious violations on the page, apart from the fixed colours. */
async function seriousViolations(page) {
  // A dialog still scaling or fading in has its colours mixed with the backdrop, so the
  // contrast is read only once every finite animation on the page has run out.
  await page.evaluate(() =>
    Promise.all(
      document
        .getAnimations()
        .filter((a) => a.effect?.getComputedTiming().iterations !== Infinity)
        .map((a) => a.finished.catch(() => undefined)),
    ),
  );
  await page.addScriptTag({ content: axeSource });
  return page.evaluate(async (fixed) => {
    const exempt = (rule, target) => {
      if (rule !== 'color-contrast') return false;
      const element = document.querySelector(target);
      if (!element) return false;
      return (
        element.matches('.swal2-confirm') &&
        fixed.confirmBackgrounds.includes(getComputedStyle(element).backgroundColor)
      );
    };
    const { violations } = await window.axe.run(document);
    return violations
      .filter((v) => v.impact === 'critical' || v.impact === 'serious')
      .flatMap((v) =>
        v.nodes.filter((node) => !exempt(v.id, node.target[0])).map((node) => `${v.id}: ${node.target.join(' ')}`),
      );
  }, FIXED_COLOURS);
}

describe('accessibility of the set-up, sign-in and desk screens', () => {
  const suite = signedInSuite();
  const take = sparePool(suite, (b) => b.total_copies >= 2 && b.available_copies === b.total_copies);

  const lend = (member, book, daysBack) => lendToPupil(suite.api, suite.service, member, book, { daysBack });

  async function deskWithBasket(t) {
    const page = await suite.deskPage({ closedAfter: t });
    await scan(page, memberField(page), take('members').nisn);
    const book = take('books');
    await scan(page, bookField(page), book.barcode);
    return { page, book };
  }

  it('the set-up screen', async (t) => {
    const page = await suite.browser.newPage();
    t.after(() => page.close());
    await page.goto(suite.ui.url);
    await page.getByText('Identitas Sekolah & Kredensial API').waitFor();
    assert.deepEqual(await seriousViolations(page), []);
  });

  it('the sign-in dialog over the workspace', async (t) => {
    const page = await suite.browser.newPage();
    t.after(() => page.close());
    const { kawira_auth_token: _token, kawira_user: _user, ...signedOut } = suite.storage;
    await openWithStorage(page, suite.ui.url, signedOut);
    await waitForWorkspace(page);
    await page.getByText('Masuk Petugas Pustaka').waitFor();
    assert.deepEqual(await seriousViolations(page), []);
  });

  it('the workspace with a member and a basket at the desk', async (t) => {
    const { page } = await deskWithBasket(t);
    assert.deepEqual(await seriousViolations(page), []);
  });

  const dialogs = [
    [
      'Anggota Tidak Dikenali',
      async (t) => {
        const page = await suite.deskPage({ closedAfter: t });
        await scan(page, memberField(page), 'TIDAK-ADA-1');
        return page;
      },
    ],
    [
      'Buku Tidak Ditemukan',
      async (t) => {
        const { page } = await deskWithBasket(t);
        await scan(page, bookField(page), 'TIDAK-ADA-2');
        return page;
      },
    ],
    [
      'Buku Sudah di Keranjang',
      async (t) => {
        const { page, book } = await deskWithBasket(t);
        await scan(page, bookField(page), book.barcode);
        return page;
      },
    ],
    [
      'Batas Kuota Pinjam Tercapai',
      async (t) => {
        const { page } = await deskWithBasket(t);
        await scan(page, bookField(page), take('books').barcode);
        await scan(page, bookField(page), take('books').barcode);
        await scan(page, bookField(page), take('books').barcode);
        return page;
      },
    ],
    [
      'Kartu Anggota Terpindai',
      async (t) => {
        const { page } = await deskWithBasket(t);
        await scan(page, bookField(page), take('members').nisn);
        return page;
      },
    ],
    [
      'Konfirmasi Peminjaman?',
      async (t) => {
        const { page } = await deskWithBasket(t);
        await page.locator('.basket-row').dragTo(page.locator('.loan-area'));
        return page;
      },
    ],
    [
      'Peminjaman Berhasil!',
      async (t) => {
        const { page } = await deskWithBasket(t);
        await page.keyboard.press('F10');
        return page;
      },
    ],
    [
      'Pengembalian Buku',
      async (t) => {
        const page = await suite.deskPage({ closedAfter: t });
        const member = take('members');
        await lend(member, take('books'), 11);
        await scan(page, memberField(page), member.nisn);
        await page.locator('.return-button').click();
        return page;
      },
    ],
    [
      'Pindai Pengembalian Kilat',
      async (t) => {
        const page = await suite.deskPage({ closedAfter: t });
        await page.getByRole('button', { name: 'Pengembalian Cepat' }).click();
        return page;
      },
    ],
    [
      'Denda Keterlambatan',
      async (t) => {
        const page = await suite.deskPage({ closedAfter: t });
        const loan = await lend(take('members'), take('books'), 11);
        await quickReturn(page, loan.copy_barcode);
        return page;
      },
    ],
    [
      'Pengembalian Berhasil!',
      async (t) => {
        const page = await suite.deskPage({ closedAfter: t });
        const loan = await lend(take('members'), take('books'), 11);
        await quickReturn(page, loan.copy_barcode);
        await readDialog(page, 'Denda Keterlambatan');
        await page.getByRole('button', { name: 'Catat sebagai Tunggakan' }).click();
        return page;
      },
    ],
    [
      'Pengembalian Gagal',
      async (t) => {
        const page = await suite.deskPage({ closedAfter: t });
        await quickReturn(page, take('books').barcode);
        return page;
      },
    ],
    [
      'Pinjaman Siapa yang Dikembalikan?',
      async (t) => {
        const page = await suite.deskPage({ closedAfter: t });
        const book = take('books');
        await lend(take('members'), book);
        await lend(take('members'), book);
        await quickReturn(page, book.barcode);
        return page;
      },
    ],
  ];
  for (const [title, open] of dialogs) {
    it(`the desk's dialog "${title}"`, async (t) => {
      const page = await open(t);
      await readDialog(page, title);
      await page.locator('.swal2-popup.swal2-show').waitFor();
      assert.deepEqual(await seriousViolations(page), []);
    });
  }
});

describe('accessible names of buttons', () => {
  const suite = signedInSuite();

  const screens = {
    desk: async () => {},
    catalogue: (page) => openCatalogue(page),
    settings: async (page) => {
      await ribbonCommand(page, 'PENGATURAN', 'Kebijakan Kuota');
      await page.locator('.settings-view').waitFor();
    },
  };

  const buttons = [
    ['desk', 'Pengembalian Cepat'],
    ['desk', 'Reset Sesi (Esc)'],
    ['desk', 'Tutup Aplikasi'],
    ['desk', 'Sembunyikan Ribbon Bar (Ctrl+F1)'],
    ['catalogue', 'Tambah Judul Buku'],
    ['catalogue', 'Edit Buku'],
    ['settings', 'Simpan Perubahan'],
    ['settings', 'Kebijakan Peminjaman & Denda'],
  ];
  for (const [screen, name] of buttons) {
    it(`on the ${screen}, "${name}" is named by its text alone`, async (t) => {
      const page = await suite.deskPage({ closedAfter: t });
      await screens[screen](page);
      await page.getByRole('button', { name, exact: true }).first().waitFor();
    });
  }

  for (const screen of Object.keys(screens)) {
    it(`no button on the ${screen} has an icon in its name`, async (t) => {
      const page = await suite.deskPage({ closedAfter: t });
      await screens[screen](page);
      const named = (await page.locator('body').ariaSnapshot())
        .split('\n')
        .filter((line) => /^\s*- button\b/.test(line));
      assert.ok(named.length > 0, 'the screen has buttons');
      assert.deepEqual(
        named.filter((line) => ICON_GLYPH.test(line)),
        [],
      );
    });
  }
});
