import assert from 'node:assert/strict';
import { before, describe, it } from 'node:test';
import { browserSuite } from './browserSuite.js';
import { readDialog, startServiceDouble } from './harness.js';
import { bookField, closeDialog, countAlerts, memberField, openDesk, scan, scriptedStorage } from './deskSession.js';

// Answers the real service never gives: hostile names, an answer without data, no answer.
const hostileName = '<img src=x onerror=alert(1)>';
const hostileTitle = '"><b>x</b>';

const scriptedBooks = {
  'BK-X': { id: 6, title: hostileTitle, barcode: 'BK-X', available_copies: 1 },
  'BK-XR': { id: 8, title: hostileTitle, barcode: 'BK-XR', available_copies: 1 },
  'BK-X0': { id: 7, title: hostileTitle, barcode: 'BK-X0', available_copies: 0 },
};

function scriptedMember(code) {
  if (code === 'HOSTILE') {
    return {
      body: {
        data: {
          member: { id: 5, name: hostileName, borrower_type: 'student', identifier: '0081' },
          active_loans: [{ id: 9, book_title: hostileTitle, due_date: '2999-01-01' }],
          policy: { max_borrow_books: 5, loan_duration_days: 7 },
        },
      },
    };
  }
  if (code === 'EMPTY') return { body: { message: 'Anggota ditemukan.' } };
  if (code === 'HANG') return new Promise(() => {});
  return { status: 404, body: { message: 'Tidak dikenal.' } };
}

describe('circulation desk with a scripted service', () => {
  const suite = browserSuite({
    startService: () =>
      startServiceDouble({
        'POST /api/perpustakaan/desktop/ping': () => ({ body: { data: {} } }),
        'POST /api/modules/perpustakaan/qr/scan-member': (req, body) => scriptedMember(body.qr_content),
        'POST /api/modules/perpustakaan/qr/scan-book': (req, body) =>
          scriptedBooks[body.qr_content]
            ? { body: { data: { book: scriptedBooks[body.qr_content] } } }
            : { status: 404, body: { message: 'Tidak ada.' } },
        'POST /api/modules/perpustakaan/loans': (req, body) =>
          body.book_id === 8
            ? { status: 422, body: { message: '<i>ditolak</i>' } }
            : { status: 201, body: { data: {} } },
        'GET /api/modules/perpustakaan/loans': () => ({ body: { data: [{ id: 9 }] } }),
        'POST /api/modules/perpustakaan/loans/9/return': () => ({ body: { data: {} } }),
      }),
  });
  let page;

  const noMarkupFromRecords = () =>
    page.evaluate(() => ({
      images: document.querySelectorAll('img[src="x"]').length,
      bold: [...document.querySelectorAll('b')].filter((b) => b.textContent === 'x').length,
      alerts: window.alertCalls,
    }));

  before(async () => {
    page = await suite.browser.newPage();
    await countAlerts(page);
    await openDesk(page, suite.ui.url, scriptedStorage(suite.service.baseUrl));
  });

  it('an answer without data is "Data anggota tidak ditemukan."', async () => {
    await scan(page, memberField(page), 'EMPTY');
    assert.deepEqual(await readDialog(page, 'Anggota Tidak Dikenali'), {
      title: 'Anggota Tidak Dikenali',
      text: 'Data anggota tidak ditemukan.',
    });
    await closeDialog(page);
    assert.equal(await memberField(page).inputValue(), 'EMPTY');
  });

  it('a hostile member name and book title stay text on the screen and in every dialog', async () => {
    await scan(page, memberField(page), 'HOSTILE');
    assert.equal(await page.locator('.member-name').innerText(), hostileName);
    assert.match(await page.locator('.active-loan').innerText(), /"><b>x<\/b>/);

    await scan(page, bookField(page), 'BK-X0');
    assert.equal(
      (await readDialog(page, 'Stok Buku Habis')).text,
      `Seluruh eksemplar buku "${hostileTitle}" sedang dipinjam atau tidak tersedia.`,
    );
    await closeDialog(page);

    await scan(page, bookField(page), 'BK-X');
    assert.equal(await page.locator('.basket-row td:nth-child(4)').innerText(), hostileTitle);
    assert.match(await page.locator('.lending-summary').innerText(), /kepada <img src=x onerror=alert\(1\)>/);

    await page.locator('.active-loan').getByRole('button', { name: 'Kembalikan' }).click();
    await readDialog(page, 'Pengembalian Buku');
    assert.equal(await page.locator('.swal2-html-container p').innerText(), hostileTitle);
    await page.getByRole('button', { name: 'Batal' }).click();
    await page.locator('.swal2-container').waitFor({ state: 'detached' });

    await page.locator('.basket-row').dragTo(page.locator('.loan-area'));
    assert.equal(
      (await readDialog(page, 'Konfirmasi Peminjaman?')).text,
      `Proses peminjaman 1 buku kepada ${hostileName}?`,
    );
    await page.getByRole('button', { name: 'Batal' }).click();
    await page.locator('.swal2-container').waitFor({ state: 'detached' });

    await scan(page, bookField(page), 'BK-XR');
    await page.locator('.basket-row').nth(0).getByTitle('Hapus dari daftar').click();
    await page.keyboard.press('F10');
    assert.equal((await readDialog(page, 'Peminjaman Gagal')).text, `• ${hostileTitle}: <i>ditolak</i>`);
    await closeDialog(page);

    await page.locator('.basket-row').getByTitle('Hapus dari daftar').click();
    await scan(page, bookField(page), 'BK-X');
    await scan(page, bookField(page), 'BK-XR');
    await page.keyboard.press('F10');
    const lending = await readDialog(page, '1 dari 2 buku dipinjamkan');
    assert.match(lending.text, /Buku berhasil dipinjamkan kepada <img src=x onerror=alert\(1\)>\./);
    assert.deepEqual(await page.locator('.lent-books div').allInnerTexts(), [`✓ ${hostileTitle}`]);
    assert.deepEqual(await page.locator('.refused-books div').allInnerTexts(), [`✗ ${hostileTitle}: <i>ditolak</i>`]);
    await closeDialog(page);

    await page.getByRole('button', { name: 'Pengembalian Cepat' }).click();
    await readDialog(page, 'Pindai Pengembalian Kilat');
    await page.locator('.swal2-input').fill('BK-X');
    await page.locator('.swal2-input').press('Enter');
    assert.equal(
      (await readDialog(page, 'Pengembalian Berhasil!')).text,
      `Buku ${hostileTitle} telah berhasil dicatat kembali ke perpustakaan.`,
    );
    assert.deepEqual(await noMarkupFromRecords(), { images: 0, bold: 0, alerts: 0 });
    await closeDialog(page);
  });

  it('a lookup that gets no answer ends with the time-out text', async () => {
    // The quick return above refreshes the member in the background; a scan waits for it.
    await page.locator('.circulation-desk .fa-spin').waitFor({ state: 'detached' });
    await memberField(page).fill('HANG');
    await memberField(page).press('Enter');
    await page.locator('.member-search-button .fa-spin').waitFor();
    await page.locator('.swal2-title', { hasText: 'Anggota Tidak Dikenali' }).waitFor({ timeout: 20000 });
    assert.equal(await page.locator('.swal2-html-container').textContent(), 'timeout of 15000ms exceeded');
    await closeDialog(page);
    assert.equal(await page.locator('.member-search-button .fa-spin').count(), 0);
  });
});
