import assert from 'node:assert/strict';
import { before, describe, it } from 'node:test';
import { browserSuite } from './browserSuite.js';

// The cascade order of the stylesheet decides these; only a real browser can tell.
describe('theme stylesheet in the browser', () => {
  const suite = browserSuite({ startService: null });
  let page;

  before(async () => {
    page = await suite.browser.newPage();
    await page.goto(suite.ui.url);
    await page.getByText('Identitas Sekolah & Kredensial API').waitFor();
    // Fixture buttons over the page, built only from utilities the app already uses.
    await page.evaluate(() => {
      const fixture = document.createElement('div');
      fixture.id = 'theme-fixture';
      fixture.style.cssText = 'position:fixed;top:0;left:0;z-index:9999;display:flex;gap:16px;background:white';
      fixture.innerHTML = `
        <button id="styled" class="office-btn-large text-rose-700 py-2 hover:bg-rose-600"><i class="fas fa-book text-amber-400"></i><span>Katalog</span></button>
        <button id="plain" class="office-btn-large"><i class="fas fa-book"></i><span>Biasa</span></button>
        <button id="small" class="office-btn-small px-4 text-rose-700"><i class="fas fa-tags"></i><span>Label</span></button>
        <div id="group" class="office-ribbon-group min-w-[240px]" style="height:60px"><span>Pindai</span></div>
        <div id="print-area-sibling">di luar cetakan</div>`;
      document.body.append(fixture);
    });
  });

  const style = (selector, property) =>
    page.locator(selector).evaluate((el, prop) => getComputedStyle(el).getPropertyValue(prop), property);

  // The buttons fade their background over 150 ms: read it once the transition has ended.
  const settledBackground = (selector) =>
    page.locator(selector).evaluate(async (el) => {
      await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
      await Promise.all(el.getAnimations().map((animation) => animation.finished));
      return getComputedStyle(el).backgroundColor;
    });

  it('the document base holds: no page scrolling, no selection, 12 px slate text', async () => {
    assert.equal(await style('body', 'overflow'), 'hidden');
    assert.equal(await style('body', 'user-select'), 'none');
    assert.equal(await style('body', 'font-size'), '12px');
    assert.equal(await style('body', 'color'), 'rgb(30, 41, 59)');
    assert.equal(await style('html', 'font-size'), '16px');
  });

  it('a ribbon class beats plain utilities on the same element', async () => {
    assert.equal(await style('#styled', 'color'), 'rgb(51, 65, 85)');
    assert.equal(await style('#styled span', 'color'), 'rgb(51, 65, 85)');
    assert.equal(await style('#styled i', 'color'), 'rgb(251, 191, 36)');
    assert.equal(await style('#styled', 'padding-top'), '6px');
    assert.equal(await style('#small', 'padding-left'), '10px');
    assert.equal(await style('#small', 'color'), 'rgb(51, 65, 85)');
    assert.equal(await style('#group', 'min-width'), 'max-content');
    const groupWidth = await page.locator('#group').evaluate((el) => el.getBoundingClientRect().width);
    assert.ok(groupWidth < 240, `group is as wide as its content, not 240 px (${groupWidth})`);
  });

  it("a hover variant beats the class's own hover and pressed backgrounds", async () => {
    const rose600 = 'rgb(225, 29, 72)';
    await page.locator('#styled').hover();
    assert.equal(await settledBackground('#styled'), rose600);
    await page.mouse.down();
    assert.equal(await settledBackground('#styled'), rose600);
    await page.mouse.up();
  });

  it('without a variant the class shows its own hover and pressed backgrounds', async () => {
    await page.locator('#plain').hover();
    assert.equal(await settledBackground('#plain'), 'rgb(241, 245, 249)');
    await page.mouse.down();
    assert.equal(await settledBackground('#plain'), 'rgb(226, 232, 240)');
    await page.mouse.up();
  });

  it('printing shows only the spine-label area, at the top left without frame', async () => {
    await page.evaluate(() => {
      const area = document.createElement('div');
      area.id = 'printable-spine-label-area';
      area.className = 'mt-2 p-6 shadow-2xl border border-slate-300';
      area.innerHTML = '<span id="label">000.1 ANI</span>';
      document.getElementById('theme-fixture').append(area);
    });
    await page.emulateMedia({ media: 'print' });
    assert.equal(await style('#print-area-sibling', 'visibility'), 'hidden');
    assert.equal(await style('#styled', 'visibility'), 'hidden');
    assert.equal(await style('#label', 'visibility'), 'visible');
    const area = '#printable-spine-label-area';
    assert.deepEqual(
      await Promise.all(
        ['position', 'left', 'top', 'margin-top', 'padding-left', 'box-shadow', 'border-top-style'].map((p) =>
          style(area, p),
        ),
      ),
      ['absolute', '0px', '0px', '0px', '0px', 'none', 'none'],
    );
    await page.emulateMedia({ media: 'screen' });
  });

  it('scrolling regions get 6 px scrollbars', async () => {
    const widths = await page.evaluate(() => {
      const box = document.createElement('div');
      box.style.cssText = 'width:100px;height:100px;overflow:scroll';
      document.body.append(box);
      const bar = box.offsetWidth - box.clientWidth;
      box.remove();
      return bar;
    });
    assert.equal(widths, 6);
  });
});
