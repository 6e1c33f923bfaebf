import { describe, expect, it } from 'vitest';
import { qrSymbol } from './qrSymbol.js';

const svgOf = (symbol) => decodeURIComponent(symbol.src.replace('data:image/svg+xml;charset=utf-8,', ''));

describe('qrSymbol', () => {
  it.each([
    // Version 1 (21 modules) holds a 10-digit NISN and an 18-digit NIP at level M; a longer
    // member code takes version 2 (25). Four quiet modules each side.
    ['0012345678', 21 + 8],
    ['197805122003121003', 21 + 8],
    ['SIS-B00001-KARTU-ANGGOTA', 25 + 8],
  ])('%s has %i modules with its quiet zone', async (text, modules) => {
    expect((await qrSymbol(text)).modules).toBe(modules);
  });

  it('an empty code has no symbol', async () => {
    expect(await qrSymbol('')).toBeNull();
  });

  it('draws modules only: hostile text leaves no trace of markup in the image', async () => {
    const svg = svgOf(await qrSymbol('<img src=x onerror=alert(1)>'));
    expect(svg).toMatch(/^<svg /);
    expect(svg).not.toMatch(/img|onerror|<text|<script/);
  });
});
