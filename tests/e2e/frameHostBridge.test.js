import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { before, describe, it } from 'node:test';
import { browserSuite } from './browserSuite.js';
import { openWithStorage, startServiceDouble, waitForWorkspace } from './harness.js';

// The host injects ui/host/pageBridge.js into the page; here the same script runs in chromium
// and a stand-in for the host's side records each request and answers it. So the title bar's
// markers, buttons and window module meet the host's real drag-region and request code.
describe('title bar against the host page script', () => {
  const suite = browserSuite({
    startService: () => startServiceDouble({ 'POST /api/perpustakaan/desktop/ping': () => ({ body: { data: {} } }) }),
  });
  let page;

  before(async () => {
    page = await suite.browser.newPage();
    await page.addInitScript(await readFile(new URL('../../ui/host/pageBridge.js', import.meta.url), 'utf8'));
    await page.addInitScript(() => {
      window.hostRequests = [];
      window.addEventListener('message', (event) => {
        const data = event.data;
        if (event.source !== window || data?.kawiraBridge !== 'request') return;
        window.hostRequests.push(data.operation);
        window.postMessage({ kawiraBridge: 'reply', id: data.id, ok: true, value: null }, location.origin);
      });
    });
    await openWithStorage(page, suite.ui.url, {
      kawira_api_url: suite.service.baseUrl,
      kawira_school_code: 'SMPN3WANGKARA',
      kawira_api_token: 'tok',
      kawira_auth_token: 'sesi',
      kawira_user: '{"name":"Bu Ratna"}',
    });
    await waitForWorkspace(page);
  });

  const takeRequests = () =>
    page.evaluate(async () => {
      await new Promise((resolve) => setTimeout(resolve, 50));
      const seen = window.hostRequests;
      window.hostRequests = [];
      return seen;
    });

  async function pressOn(selector, { offsetX = 0.5, clicks = 1 } = {}) {
    const box = await page.locator(selector).first().boundingBox();
    const x = box.x + box.width * offsetX;
    const y = box.y + box.height / 2;
    await page.mouse.click(x, y, { clickCount: clicks });
  }

  it('the window buttons ask the host to minimise, toggle maximise and close', async () => {
    await takeRequests();
    await page.locator('.window-minimize').click();
    await page.locator('.window-maximize').click();
    await page.locator('.window-close').click();
    assert.deepEqual(await takeRequests(), ['minimize', 'toggle_maximize', 'close']);
  });

  for (const [where, selector, options] of [
    ['the school name in the centre', '.title-centre > span', {}],
    ['the tab title in the centre', '.title-centre > span:nth-child(3)', {}],
    ['the logo tile of the left group', 'header img', {}],
    ['the product name', '.product-name', {}],
  ]) {
    it(`a press on ${where} starts moving the window`, async () => {
      await takeRequests();
      await pressOn(selector, options);
      assert.deepEqual(await takeRequests(), ['start_dragging']);
    });
  }

  it('a double press on the bare bar toggles maximise', async () => {
    await takeRequests();
    await pressOn('.title-centre', { clicks: 2 });
    assert.deepEqual(await takeRequests(), ['start_dragging', 'toggle_maximize_from_drag']);
  });

  it('a press on a quick button or the pill moves nothing and the button still works', async () => {
    await page.locator('.quick-labels').click();
    await page.locator('.quick-circulation').click();
    await pressOn('.connection-pill');
    await pressOn('.quick-refresh');
    assert.deepEqual(await takeRequests(), []);
    assert.equal(await page.locator('.document-tab-active').innerText(), 'Meja Sirkulasi Kilat (F1)');
    assert.deepEqual(await page.locator('.document-tab').allInnerTexts(), [
      'Meja Sirkulasi Kilat (F1)',
      'Cetak Label & Barcode Buku',
    ]);
  });
});
