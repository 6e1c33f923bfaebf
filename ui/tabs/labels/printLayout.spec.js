import { describe, expect, it } from 'vitest';
import { DOT_MM, labelScale, labelsPerPage, printStyleText, printedLabelBox, printedModule } from './printLayout.js';

describe('printedModule: whole printer dots, at least two', () => {
  it.each([
    ['a short number on a sticker', 'single', 110, 3],
    ['a call number of 12 letters on a sticker', 'single', 187, 2],
    ['a short number on the A4 sheet', 'sheet', 110, 4],
    ['an EAN-13 on a sticker', 'single', 113, 3],
  ])('%s', (_, paper, modules, dots) => {
    const { moduleMm, readable } = printedModule(paper, modules);
    expect(readable).toBe(true);
    expect(moduleMm / DOT_MM).toBeCloseTo(dots, 6);
    expect(modules * moduleMm).toBeLessThanOrEqual(paper === 'single' ? 50 : 60);
  });

  it('squeezes a symbol too long for two dots and says it is not readable', () => {
    const { moduleMm, readable } = printedModule('single', 400);
    expect(readable).toBe(false);
    expect(moduleMm).toBeLessThan(2 * DOT_MM);
    expect(400 * moduleMm).toBeLessThan(50);
  });
});

describe('labelScale', () => {
  it.each([
    ['single', false, 50, 30],
    ['single', true, 50, 30],
    ['sheet', false, 60, 36],
  ])('%s (ISBN %s): the label box lands on %i x %i mm', (paper, withIsbn, widthMm, heightMm) => {
    const box = printedLabelBox(withIsbn);
    const scale = labelScale(paper, box);
    expect(box.width * scale * (25.4 / 96)).toBeCloseTo(widthMm, 6);
    expect(box.height * scale * (25.4 / 96)).toBeCloseTo(heightMm, 1);
  });
});

describe('printStyleText', () => {
  it.each([
    ['single', '@page { size: 50mm 30mm; margin: 0; }', 'height: calc(30.000mm - 1px)', 1],
    ['sheet', '@page { size: A4 portrait; margin: 8mm 5mm 9mm; }', 'height: calc(280.000mm - 1px)', 14],
  ])(
    '%s: page size, a page block a pixel short of the page, a break between blocks',
    (paper, pageRule, height, perPage) => {
      const text = printStyleText(paper, { withIsbn: false, symbols: { code128: [110] } });
      expect(text).toContain(pageRule);
      expect(text).toContain(height);
      expect(text).toContain('.label-page + .label-page { break-before: page; page-break-before: always; }');
      expect(labelsPerPage(paper)).toBe(perPage);
      expect(text).toContain('.code128-symbol[data-modules="110"] { width:');
      expect(text).not.toContain('.ean13-symbol');
    },
  );

  it('gives each symbol length a printed width of whole dots per module', () => {
    const text = printStyleText('single', { withIsbn: false, symbols: { code128: [110, 121, 110] } });
    const widths = [...text.matchAll(/\.code128-symbol\[data-modules="(\d+)"\] \{ width: ([\d.]+)mm/g)].map(
      ([, modules, preScaleMm]) => [Number(modules), Number(preScaleMm) * labelScale('single', printedLabelBox(false))],
    );
    expect(widths.map(([modules]) => modules)).toEqual([110, 121]);
    for (const [modules, printedMm] of widths) expect(printedMm).toBeCloseTo(modules * 3 * DOT_MM, 2);
  });
});
