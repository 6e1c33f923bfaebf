import assert from 'node:assert/strict';
import { copyFile, writeFile } from 'node:fs/promises';
import { after, before, describe, it } from 'node:test';
import { signedInSuite } from './browserSuite.js';
import { CARD_MM, addMembers, readCardSheet, withinHalfMm } from './cardSession.js';
import { memberField, scan } from './deskSession.js';
import { readDialog } from './harness.js';
import { pdfPages, scratchDir } from './labelSession.js';
import { countPrints, printCalls, ribbonCommand } from './reportSession.js';

const MM_PT = 72 / 25.4;
const PX_MM = 25.4 / 96;
// A dot of red, for the one pupil who has a photo.
const PHOTO =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==';

// The case's own class of ten pupils, their cards' codes of every kind a pupil's card carries:
// NISN, NIS when there is no NISN, the member code when there is neither.
describe('member cards against the local service', () => {
  const suite = signedInSuite();
  const className = `Kartu Uji ${process.pid}`;
  const serial = String(process.pid % 100000).padStart(5, '0');
  const pupils = Array.from({ length: 10 }, (_, i) => {
    const n = String(i).padStart(2, '0');
    const pupil = {
      member_type: 'student',
      name: `Peserta Kartu ${n}`,
      class_name: className,
      member_code: `KRT-${serial}-${n}`,
      photo_url: i === 3 ? PHOTO : '',
    };
    if (i < 8) pupil.nisn = `09${serial}1${n}`;
    else if (i === 8) pupil.nis = `77${serial}${n}`;
    return pupil;
  });
  const cardCode = (pupil) => pupil.nisn || pupil.nis || pupil.member_code;
  let files;

  before(async () => {
    addMembers(suite.service, suite.session.school.id, pupils);
    files = await scratchDir();
  });
  after(() => files?.cleanup());

  it('prints the class as ten ID-1 cards on one A4 page whose codes scan back to each pupil at the desk', async (t) => {
    const page = await suite.deskPage({ closedAfter: t });
    await countPrints(page);
    await (await ribbonCommand(page, 'ANGGOTA', 'Cetak Kartu QR')).click();
    await readDialog(page, 'Cetak Kartu Anggota');
    await page.locator('.swal2-select').selectOption({ label: `${className} (10 kartu)` });
    await page.locator('.swal2-confirm', { hasText: 'Cetak' }).click();
    await page.waitForFunction(() => window.printCalls === 1);

    // The cards as the page prints them, in mm.
    await page.emulateMedia({ media: 'print' });
    const boxes = await page.locator('.member-card-printout .member-card').evaluateAll((cards) =>
      cards.map((card) => {
        const { width, height } = card.getBoundingClientRect();
        return { width, height, code: card.querySelector('.card-code').textContent.trim() };
      }),
    );
    await page.emulateMedia({ media: null });
    assert.equal(boxes.length, 10);
    for (const box of boxes) {
      assert.ok(withinHalfMm(box.width * PX_MM, CARD_MM.width), `card ${box.code} is ${box.width * PX_MM} mm wide`);
      assert.ok(withinHalfMm(box.height * PX_MM, CARD_MM.height), `card ${box.code} is ${box.height * PX_MM} mm high`);
    }
    assert.deepEqual(
      boxes.map((box) => box.code),
      pupils.map(cardCode),
      "the cards go by name, each with its pupil's code",
    );
    assert.equal(await page.locator('.member-card-printout .member-card').nth(3).locator('.card-photo img').count(), 1);
    assert.equal(
      await page.locator('.member-card-printout .member-card').nth(4).locator('.card-initial').innerText(),
      'P',
    );

    const pdf = files.path('kartu.pdf');
    await writeFile(pdf, await page.pdf({ preferCSSPageSize: true, printBackground: true }));
    if (process.env.KAWIRA_KEEP_CARD_PDF) await copyFile(pdf, process.env.KAWIRA_KEEP_CARD_PDF);
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await page.locator('.member-card-printout').waitFor({ state: 'detached' });

    const { pages, width, height } = await pdfPages(pdf);
    assert.equal(pages, 1);
    assert.ok(Math.abs(width - 210 * MM_PT) < 1 && Math.abs(height - 297 * MM_PT) < 1, `A4 (${width} x ${height} pt)`);

    // On paper the cards are cut from mark to mark, and each is scanned on its own: its barcode
    // and its QR code both read as its pupil's code.
    const sheet = await readCardSheet(pdf, files.path('kartu'));
    assert.equal(sheet.widths.length, 2, `columns between the marks: ${sheet.widths}`);
    assert.equal(sheet.heights.length, 5, `rows between the marks: ${sheet.heights}`);
    for (const width of sheet.widths) assert.ok(withinHalfMm(width, CARD_MM.width), `a column is ${width} mm wide`);
    for (const height of sheet.heights) assert.ok(withinHalfMm(height, CARD_MM.height), `a row is ${height} mm high`);
    assert.deepEqual(
      sheet.symbols,
      pupils.map((pupil) => [`CODE-128:${cardCode(pupil)}`, `QR-Code:${cardCode(pupil)}`]),
    );

    // What the scanner read, at the desk, names each pupil.
    for (const [index, symbols] of sheet.symbols.entries()) {
      for (const text of symbols.map((symbol) => symbol.slice(symbol.indexOf(':') + 1))) {
        await page.keyboard.press('Escape');
        await page.getByText('Belum Ada Anggota Terpilih').waitFor();
        await scan(page, memberField(page), text);
        assert.equal(await page.locator('.member-name').innerText(), pupils[index].name, text);
      }
    }
    assert.equal(await printCalls(page), 1);
  });
});
