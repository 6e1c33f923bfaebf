import { describe, expect, it } from 'vitest';
import {
  CARD_MM,
  CARD_PAPER,
  CARDS_PER_PAGE,
  barcodeWidthMm,
  cardGrid,
  cardPages,
  cardPosition,
  cutMarks,
} from './cardLayout.js';

const slots = Array.from({ length: CARDS_PER_PAGE }, (_, slot) => slot);
const boxOf = (slot) => {
  const { left, top } = cardPosition(slot);
  return { left, top, right: left + CARD_MM.width, bottom: top + CARD_MM.height };
};
const near = (a, b) => Math.abs(a - b) < 1e-9;

describe('card positions', () => {
  it('ten ID-1 cards, two across and five down, centred on A4', () => {
    expect(CARD_MM).toEqual({ width: 85.6, height: 54 });
    expect(CARDS_PER_PAGE).toBe(10);
    const grid = cardGrid();
    expect(grid.left).toBeCloseTo(CARD_PAPER.widthMm - grid.left - grid.width, 9);
    expect(grid.top).toBeCloseTo(CARD_PAPER.heightMm - grid.top - grid.height, 9);
    expect(new Set(slots.map((slot) => cardPosition(slot).left)).size).toBe(2);
    expect(new Set(slots.map((slot) => cardPosition(slot).top)).size).toBe(5);
  });

  it.each([
    [0, 17.4, 7.5],
    [1, 107, 7.5],
    [2, 17.4, 64.5],
    [9, 107, 235.5],
  ])('slot %i starts at %f mm from the left and %f mm from the top', (slot, left, top) => {
    expect(cardPosition(slot).left).toBeCloseTo(left, 9);
    expect(cardPosition(slot).top).toBeCloseTo(top, 9);
  });

  it('every card lies inside the printable area (5 mm from every edge) and no two touch', () => {
    for (const slot of slots) {
      const box = boxOf(slot);
      expect(box.left).toBeGreaterThanOrEqual(5);
      expect(box.top).toBeGreaterThanOrEqual(5);
      expect(box.right).toBeLessThanOrEqual(CARD_PAPER.widthMm - 5);
      expect(box.bottom).toBeLessThanOrEqual(CARD_PAPER.heightMm - 5);
      for (const other of slots.filter((o) => o > slot).map(boxOf)) {
        const apart =
          other.left >= box.right || other.right <= box.left || other.top >= box.bottom || other.bottom <= box.top;
        expect(apart).toBe(true);
      }
    }
  });
});

describe('cutting marks', () => {
  const marks = cutMarks();
  const grid = cardGrid();

  it('every card edge is continued by a mark at both of its ends, outside the grid', () => {
    for (const box of slots.map(boxOf)) {
      for (const x of [box.left, box.right]) {
        const vertical = marks.filter((m) => near(m.x1, x) && near(m.x2, x));
        expect(vertical.filter((m) => m.y2 < grid.top)).toHaveLength(1);
        expect(vertical.filter((m) => m.y1 > grid.top + grid.height)).toHaveLength(1);
      }
      for (const y of [box.top, box.bottom]) {
        const horizontal = marks.filter((m) => near(m.y1, y) && near(m.y2, y));
        expect(horizontal.filter((m) => m.x2 < grid.left)).toHaveLength(1);
        expect(horizontal.filter((m) => m.x1 > grid.left + grid.width)).toHaveLength(1);
      }
    }
  });

  it('marks stay on the page and off the cards', () => {
    for (const mark of marks) {
      for (const [x, y] of [
        [mark.x1, mark.y1],
        [mark.x2, mark.y2],
      ]) {
        expect(x).toBeGreaterThanOrEqual(0);
        expect(y).toBeGreaterThanOrEqual(0);
        expect(x).toBeLessThanOrEqual(CARD_PAPER.widthMm);
        expect(y).toBeLessThanOrEqual(CARD_PAPER.heightMm - 1);
        const insideGrid = x > grid.left && x < grid.left + grid.width && y > grid.top && y < grid.top + grid.height;
        expect(insideGrid).toBe(false);
      }
    }
  });
});

describe('cardPages', () => {
  it.each([
    [0, []],
    [10, [10]],
    [23, [10, 10, 3]],
  ])('%i cards make pages of %j', (count, sizes) => {
    const cards = Array.from({ length: count }, (_, i) => i);
    const pages = cardPages(cards);
    expect(pages.map((page) => page.length)).toEqual(sizes);
    expect(pages.flat()).toEqual(cards);
  });
});

describe('barcodeWidthMm', () => {
  it.each([
    // A 7-digit NIS, a 10-digit NISN, an 18-digit NIP, a long member code.
    [90, 45],
    [110, 55],
    [154, 77],
    [200, 79.6],
  ])('%i modules print %f mm wide', (modules, width) => {
    expect(barcodeWidthMm(modules)).toBeCloseTo(width, 9);
  });
});
