// Helpers of the label-printing flows: the label tab opened the ways an operator (or the
// catalogue) opens it, its print prepared as a print starts, and what a scanner reads from it.
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { bookRecord } from '../../ui/api/records.js';

const run = promisify(execFile);

export const labelArea = (page) => page.locator('#printable-spine-label-area');
export const labelField = (page, name) => page.locator(`.label-form [name=${name}]`);
// The lines a chosen title fills; its number lines are the copies' own.
export const labelLines = ['labelTitle', 'ddcLine', 'authorLine', 'titleLine'];

/** Opens the label tab from the ribbon: "Label Punggung Buku", or "Barcode ISBN" with `barcode`. */
export async function openLabelsFromRibbon(page, { barcode = false } = {}) {
  await page.getByText('DDC & LABEL', { exact: true }).click();
  await page.getByText(barcode ? 'Barcode ISBN' : 'Label Punggung Buku', { exact: true }).click();
  await labelArea(page).waitFor();
}

/**
 * Opens (or refreshes) the label tab for `book` (the title as the service sent it) through the
 * workspace store, as the catalogue's label command does: the same tab record, with the title's
 * book record and its id in the params.
 */
export async function openLabelsForBook(page, book) {
  await page.evaluate((record) => {
    const pinia = document.querySelector('#app').__vue_app__.config.globalProperties.$pinia;
    pinia._s.get('workspace').openTab({
      id: 'labels',
      title: 'Cetak Label & Barcode',
      icon: 'fa-tags',
      closable: true,
      component: 'BookLabelPrintTab',
      params: { book: record, bookId: record.id },
    });
  }, bookRecord(book));
  await labelArea(page).waitFor();
}

/** The four label fields as the form holds them. */
export async function formLines(page) {
  const values = {};
  for (const name of labelLines) values[name] = await labelField(page, name).inputValue();
  return values;
}

/** Sets the copy count and waits until the preview holds `expected` labels. */
export async function setCopies(page, value, expected) {
  await labelField(page, 'copyCount').fill(String(value));
  await page.waitForFunction(
    (n) => document.querySelectorAll('#printable-spine-label-area .spine-label').length === n,
    expected,
  );
}

/** Waits until every symbol image of the preview has been decoded by the page. */
export async function symbolsDrawn(page) {
  await page.waitForFunction(() =>
    [...document.querySelectorAll('#printable-spine-label-area img')].every(
      (img) => img.complete && img.naturalWidth > 0,
    ),
  );
}

/**
 * Prints the page to PDF the way a print of the label tab starts: the page's beforeprint
 * (sent by the web view for the print button and Ctrl+P alike) puts the label print style in
 * place; afterprint takes it away again. Returns the PDF's bytes.
 */
export async function printToPdf(page) {
  await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
  try {
    return await page.pdf({ preferCSSPageSize: true, printBackground: true });
  } finally {
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
  }
}

/** A temporary folder for image and PDF files; `cleanup()` removes it. */
export async function scratchDir() {
  const dir = await mkdtemp(join(tmpdir(), 'kawira-labels-'));
  return { dir, path: (name) => join(dir, name), cleanup: () => rm(dir, { recursive: true, force: true }) };
}

/** Every symbol zbarimg finds in an image file: [{ type, text }] (none: []). */
export async function decodeSymbols(file) {
  try {
    const { stdout } = await run('zbarimg', ['-q', '--nodbus', file]);
    return stdout
      .split('\n')
      .filter(Boolean)
      .map((line) => {
        const colon = line.indexOf(':');
        return { type: line.slice(0, colon), text: line.slice(colon + 1) };
      });
  } catch (error) {
    // zbarimg exits with 4 when the image holds no symbol.
    if (error.code === 4) return [];
    throw error;
  }
}

/**
 * The print area photographed at `scale` device pixels per CSS pixel (straight from the
 * renderer, as the page's screenshot helper would scale it back down), decoded by zbarimg.
 */
export async function scanLabelArea(page, file, scale = 3) {
  await symbolsDrawn(page);
  const box = await labelArea(page).boundingBox();
  const cdp = await page.context().newCDPSession(page);
  try {
    const { data } = await cdp.send('Page.captureScreenshot', {
      format: 'png',
      clip: { ...box, scale },
      captureBeyondViewport: true,
    });
    await writeFile(file, Buffer.from(data, 'base64'));
  } finally {
    await cdp.detach();
  }
  return decodeSymbols(file);
}

/** pdfinfo's page count and the first page's size in points. */
export async function pdfPages(file) {
  const { stdout } = await run('pdfinfo', [file]);
  const [, width, height] = stdout.match(/Page size:\s+([\d.]+) x ([\d.]+) pts/);
  return { pages: Number(stdout.match(/Pages:\s+(\d+)/)[1]), width: Number(width), height: Number(height) };
}

/** The text of each page of a PDF. */
export async function pdfPageTexts(file) {
  const { stdout } = await run('pdftotext', ['-layout', file, '-']);
  return stdout.split('\f').slice(0, -1);
}

/** Renders page `pageNo` of a PDF at `dpi` (a monochrome raster, as a thermal head prints it). */
export async function rasterise(file, pageNo, dpi, prefix) {
  await run('pdftoppm', [
    '-r',
    String(dpi),
    '-f',
    String(pageNo),
    '-l',
    String(pageNo),
    '-mono',
    '-singlefile',
    file,
    prefix,
  ]);
  return `${prefix}.pbm`;
}

/**
 * Decodes each cell of a label sheet's raster on its own (zbar reports identical symbols of one
 * image once): the grid's top-left corner, cell size in mm, columns and rows. Returns one list
 * of symbols per cell, row by row.
 */
export async function decodeCells(file, { dpi, topMm, leftMm, cellMm: [widthMm, heightMm], columns, rows }) {
  const px = (valueMm) => Math.round((valueMm * dpi) / 25.4);
  const grid = `${px(widthMm * columns)}x${px(heightMm * rows)}+${px(leftMm)}+${px(topMm)}`;
  await run('convert', [
    file,
    '-crop',
    grid,
    '+repage',
    '-crop',
    `${columns}x${rows}@`,
    '+repage',
    `${file}-cell-%02d.pbm`,
  ]);
  const cells = [];
  for (let index = 0; index < columns * rows; index += 1) {
    cells.push(await decodeSymbols(`${file}-cell-${String(index).padStart(2, '0')}.pbm`));
  }
  return cells;
}
