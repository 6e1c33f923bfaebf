import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite } from './browserSuite.js';
import { openListView, ribbonCommand } from './workViews.js';
import { readDialog } from './harness.js';
import { bookField, freePupils, memberField, scan } from './deskSession.js';

// The queue of borrow requests against the demo school. Every case opens its own page and
// decides its own request, so the cases stand alone in any order.
describe('borrow requests against the local service', () => {
  const suite = signedInSuite();
  let page;
  const taken = new Set();

  async function closePage() {
    await page?.close();
  }

  async function serviceRequests(status) {
    return (await suite.api('GET', `/modules/perpustakaan/requests?per_page=100&status=${status}`)).body.data;
  }

  // A request in `status` that no other case uses.
  async function ownRequest(status) {
    const request = (await serviceRequests(status)).find((r) => !taken.has(r.id));
    assert.ok(request, `the demo school has a spare ${status} request`);
    taken.add(request.id);
    return request;
  }

  // An approved request no other case uses whose title has a copy on the shelf and whose requester
  // may borrow one more book, so the desk can put it into the basket.
  async function lendableRequest() {
    for (const request of await serviceRequests('approved')) {
      if (taken.has(request.id)) continue;
      const code = request.book.call_number;
      const title = await suite.api('POST', '/modules/perpustakaan/qr/scan-book', { qr_content: code, code });
      const card = request.borrower_identifier;
      const member = await suite.api('POST', '/modules/perpustakaan/qr/scan-member', { qr_content: card, code: card });
      const { active_loans: loans, policy, lending_blocked_reason: blocked } = member.body.data;
      if (title.body.data?.book?.available_copies >= 1 && loans.length < policy.max_borrow_books && !blocked) {
        taken.add(request.id);
        return request;
      }
    }
    assert.fail('the demo school has a spare approved request whose title can be lent');
  }

  async function openQueue() {
    page = await suite.deskPage();
    return openListView(page, 'BERANDA', 'Reservasi Buku Mandiri', {
      pathEnd: '/modules/perpustakaan/requests',
      firstRow: '.requests-tab .request-row',
    });
  }

  async function filterOn(label) {
    await page.locator('.requests-tab select[name=statusFilter]').selectOption({ label });
    await page.locator('.requests-tab .table-loading-row').waitFor({ state: 'detached' });
  }

  // The notice closes itself after 1800 ms, so it is caught as it opens, not looked up later.
  async function watchForNotice() {
    await page.evaluate(() => {
      window.firstNotice = new Promise((resolve) => {
        const observer = new MutationObserver(() => {
          const title = document.querySelector('.swal2-title')?.textContent;
          if (!title) return;
          observer.disconnect();
          resolve({ title, text: document.querySelector('.swal2-html-container')?.textContent });
        });
        observer.observe(document.body, { childList: true, subtree: true });
      });
    });
  }

  const rowOf = (request) =>
    page.locator('.request-row', { hasText: request.book.title }).filter({ hasText: request.borrower_name });
  const counters = () =>
    Promise.all(
      ['pending', 'approved', 'rejected'].map((key) => page.locator(`.request-counters .counter-${key} b`).innerText()),
    );

  it('"Menunggu" lists only the waiting requests, counted in the strip', async (t) => {
    t.after(closePage);
    const queries = await openQueue();
    assert.deepEqual(queries[0], { page: '1', per_page: '15' });
    await filterOn('Menunggu');
    assert.deepEqual(queries.at(-1), { page: '1', per_page: '15', status: 'pending' });
    const pills = await page.locator('.request-row .status-pill').allInnerTexts();
    const waiting = await serviceRequests('pending');
    assert.equal(pills.length, Math.min(15, waiting.length));
    assert.ok(pills.every((text) => text === 'Menunggu'));
    assert.deepEqual(await counters(), [String(pills.length), '0', '0']);
    assert.equal(await page.locator('.requests-total').innerText(), String(waiting.length));
  });

  for (const [button, status, title, label] of [
    ['Setujui', 'approved', 'Reservasi Disetujui', 'Disetujui'],
    ['Tolak', 'rejected', 'Reservasi Ditolak', 'Ditolak'],
  ]) {
    it(`"${button}" shows "${title}", changes the pill and the counters at once, and the service holds "${status}"`, async (t) => {
      t.after(closePage);
      const request = await ownRequest('pending');
      await openQueue();
      await filterOn('Menunggu');
      const row = rowOf(request);
      const [pendingBefore, approvedBefore, rejectedBefore] = (await counters()).map(Number);
      await watchForNotice();
      await row.getByRole('button', { name: button }).click();
      assert.deepEqual(await page.evaluate(() => window.firstNotice), {
        title,
        text: `Reservasi buku "${request.book.title}" telah ${status === 'approved' ? 'disetujui' : 'ditolak'}.`,
      });
      assert.equal(await row.locator('.status-pill').innerText(), label);
      const expected =
        status === 'approved'
          ? [pendingBefore - 1, approvedBefore + 1, rejectedBefore]
          : [pendingBefore - 1, approvedBefore, rejectedBefore + 1];
      assert.deepEqual((await counters()).map(Number), expected);
      if (status === 'approved') await row.getByRole('button', { name: 'Proses Pinjam' }).waitFor();
      else assert.equal(await row.locator('.no-action').innerText(), '—');
      await page.locator('.swal2-container').waitFor({ state: 'detached' });
      const stored = (await serviceRequests(status)).find((r) => r.id === request.id);
      assert.equal(stored?.status, status);
    });
  }

  it('"Proses Pinjam" brings the desk forward, identifies the requester and puts the title in the basket', async (t) => {
    t.after(closePage);
    const request = await lendableRequest();
    await openQueue();
    await filterOn('Disetujui');
    await rowOf(request).getByRole('button', { name: 'Proses Pinjam' }).click();
    await page.locator('.circulation-desk .member-name').waitFor();
    assert.equal(await page.locator('.document-tab-active').innerText(), 'Meja Sirkulasi Kilat (F1)');
    assert.equal(await page.locator('.circulation-desk .member-name').innerText(), request.borrower_name);
    await page.locator('.circulation-desk .basket-row', { hasText: request.book.title }).waitFor();
    assert.equal(await page.locator('.circulation-desk .basket-row').count(), 1);
  });

  it('"Proses Pinjam" with another member at the desk asks whose the basket is and serves the requester', async (t) => {
    t.after(closePage);
    const request = await lendableRequest();
    const other = (await freePupils(suite.api)).find((member) => member.name !== request.borrower_name);
    const book = (await suite.api('GET', '/modules/perpustakaan/books?per_page=100')).body.data.find(
      (title) => title.available_copies >= 1 && title.barcode && title.id !== request.book.id,
    );
    await openQueue();
    await page.locator('.document-tab', { hasText: 'Meja Sirkulasi' }).click();
    await scan(page, memberField(page), other.nisn);
    await page.locator('.circulation-desk .member-name', { hasText: other.name }).waitFor();
    await scan(page, bookField(page), book.barcode);
    await page.locator('.circulation-desk .basket-row', { hasText: book.title }).waitFor();

    await page.locator('.document-tab', { hasText: 'Reservasi Buku Mandiri' }).click();
    await filterOn('Disetujui');
    await rowOf(request).getByRole('button', { name: 'Proses Pinjam' }).click();
    const question = await readDialog(page, 'Kartu Anggota Terpindai');
    assert.equal(
      question.text,
      `Keranjang berisi 1 buku untuk ${other.name}. Pinjamkan kepada ${request.borrower_name}?`,
    );
    await page.locator('.swal2-confirm').click();
    await page.locator('.circulation-desk .member-name', { hasText: request.borrower_name }).waitFor();
    await page.locator('.circulation-desk .basket-row', { hasText: request.book.title }).waitFor();
    assert.deepEqual(await page.locator('.circulation-desk .basket-row td:nth-child(4) p').allInnerTexts(), [
      book.title,
      request.book.title,
    ]);
    assert.equal(await page.getByText('bukan buku').count(), 0);
  });

  // The service always gives a requester some code, so the list is scripted for this case.
  it('a request whose member has no identifier only brings the desk forward', async (t) => {
    t.after(closePage);
    const request = await ownRequest('approved');
    const anonymous = {
      ...request,
      id: 900001,
      borrower_name: 'Tanpa Kartu',
      borrower_identifier: '',
      member_identifier: '',
      nisn: '',
      nip: '',
    };
    page = await suite.deskPage();
    await page.route('**/modules/perpustakaan/requests?**', (route) =>
      route.fulfill({ json: { data: [anonymous, request], meta: { total: 2, last_page: 1 } } }),
    );
    const lookedUp = [];
    page.on('request', (sent) => {
      if (sent.url().endsWith('/qr/scan-member')) lookedUp.push(sent.postDataJSON()?.qr_content);
    });
    await ribbonCommand(page, 'BERANDA', 'Reservasi Buku Mandiri');
    await page
      .locator('.request-row', { hasText: 'Tanpa Kartu' })
      .getByRole('button', { name: 'Proses Pinjam' })
      .click();
    await page.locator('.circulation-desk').waitFor({ state: 'visible' });
    assert.equal(await page.locator('.document-tab-active').innerText(), 'Meja Sirkulasi Kilat (F1)');
    // A second hand-over, whose code the desk does look up, shows that the first one handed none.
    await page.locator('.document-tab', { hasText: 'Reservasi Buku Mandiri' }).click();
    await page
      .locator('.request-row', { hasText: request.borrower_name })
      .getByRole('button', { name: 'Proses Pinjam' })
      .click();
    await page.locator('.circulation-desk .member-name').waitFor();
    assert.deepEqual(lookedUp, [request.borrower_identifier]);
  });
});
