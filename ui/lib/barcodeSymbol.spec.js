import { describe, expect, it } from 'vitest';
import { code128Symbol, ean13Symbol } from './barcodeSymbol.js';

const svgOf = (symbol) => decodeURIComponent(symbol.src.replace('data:image/svg+xml;charset=utf-8,', ''));

describe('code128Symbol', () => {
  it.each([
    // 11 modules per symbol character (start, data, check) + 13 for the stop + 20 quiet.
    ['813 HIR l', 11 * 11 + 13 + 20],
    ['BK-0001', 11 * 8 + 13 + 20],
  ])('%s has %i modules with its quiet zones', (text, modules) => {
    expect(code128Symbol(text).modules).toBe(modules);
  });

  it.each([[''], ['Buku é'], ['\u{1F4DA}']])('%j cannot be drawn', (text) => {
    expect(code128Symbol(text)).toBeNull();
  });

  it('draws bars only: hostile text leaves no trace of markup in the image', () => {
    const svg = svgOf(code128Symbol('<img src=x onerror=alert(1)>'));
    expect(svg).not.toMatch(/img|onerror|<text/);
    expect(svg).toContain('preserveAspectRatio="none"');
  });
});

describe('ean13Symbol', () => {
  it('has 95 modules and its 11 + 7 quiet zones', () => {
    expect(ean13Symbol('9786020010007').modules).toBe(113);
  });

  it.each([['9786020010003'], [''], [null]])('%j cannot be drawn', (digits) => {
    expect(ean13Symbol(digits)).toBeNull();
  });
});
