// Where member cards sit on paper: cards of ID-1 size (85.6 x 54 mm, a bank card's), ten to an
// A4 page in two columns of five. A gutter between the cards lets each be cut on its own, and
// cutting marks in the page's margins continue every card edge, so the cuts are ruled from
// mark to mark. All figures are millimetres on paper.

export const CARD_MM = Object.freeze({ width: 85.6, height: 54 });
const COLUMNS = 2;
const ROWS = 5;
export const CARDS_PER_PAGE = COLUMNS * ROWS;
const GUTTER_MM = Object.freeze({ column: 4, row: 3 });
// A mark starts a little off the grid, so a slightly crooked cut does not show it on the card.
const MARK_GAP_MM = 1.5;
const MARK_LENGTH_MM = 5;

/** The paper, as the page's @page rule sets it and a printer that is told the paper takes it. */
export const CARD_PAPER = Object.freeze({
  widthMm: 210,
  heightMm: 297,
  marginsMm: Object.freeze({ top: 0, right: 0, bottom: 0, left: 0 }),
});

/** The block of the ten cards, centred on the page: { left, top, width, height }. */
export function cardGrid() {
  const width = COLUMNS * CARD_MM.width + (COLUMNS - 1) * GUTTER_MM.column;
  const height = ROWS * CARD_MM.height + (ROWS - 1) * GUTTER_MM.row;
  return {
    left: (CARD_PAPER.widthMm - width) / 2,
    top: (CARD_PAPER.heightMm - height) / 2,
    width,
    height,
  };
}

/** The top-left corner of the card in `slot` (0 to 9, row by row): { left, top }. */
export function cardPosition(slot) {
  const grid = cardGrid();
  const column = slot % COLUMNS;
  const row = Math.floor(slot / COLUMNS);
  return {
    left: grid.left + column * (CARD_MM.width + GUTTER_MM.column),
    top: grid.top + row * (CARD_MM.height + GUTTER_MM.row),
  };
}

const edges = (start, size, gutter, count) =>
  Array.from({ length: count }, (_, i) => start + i * (size + gutter)).flatMap((from) => [from, from + size]);

/**
 * The cutting marks of a page as lines { x1, y1, x2, y2 }: above and below the grid at every
 * card's left and right edge, left and right of it at every card's top and bottom edge.
 */
export function cutMarks() {
  const grid = cardGrid();
  const marks = [];
  for (const x of edges(grid.left, CARD_MM.width, GUTTER_MM.column, COLUMNS)) {
    const above = grid.top - MARK_GAP_MM;
    const below = grid.top + grid.height + MARK_GAP_MM;
    marks.push({ x1: x, y1: above - MARK_LENGTH_MM, x2: x, y2: above });
    marks.push({ x1: x, y1: below, x2: x, y2: below + MARK_LENGTH_MM });
  }
  for (const y of edges(grid.top, CARD_MM.height, GUTTER_MM.row, ROWS)) {
    const before = grid.left - MARK_GAP_MM;
    const after = grid.left + grid.width + MARK_GAP_MM;
    marks.push({ x1: before - MARK_LENGTH_MM, y1: y, x2: before, y2: y });
    marks.push({ x1: after, y1: y, x2: after + MARK_LENGTH_MM, y2: y });
  }
  return marks;
}

/** The cards split into pages of ten, in order. */
export function cardPages(cards) {
  const pages = [];
  for (let start = 0; start < cards.length; start += CARDS_PER_PAGE)
    pages.push(cards.slice(start, start + CARDS_PER_PAGE));
  return pages;
}

// Half a millimetre a module reads easily with a hand scanner from an office print; a longer code
// is narrowed to the card's width less 3 mm each side.
const BARCODE_SPAN_MM = CARD_MM.width - 6;
const BARCODE_MODULE_MM = 0.5;

/**
 * The printed width of a Code 128 symbol of `modules` modules (quiet zones included): half a
 * millimetre a module, narrower for a code that would not fit the card's width otherwise.
 */
export function barcodeWidthMm(modules) {
  return Math.min(BARCODE_SPAN_MM, modules * BARCODE_MODULE_MM);
}

/** The print rules while cards print: A4 without margins, and nothing of the page but `printoutClass`. */
export function cardPrintStyle(printoutClass) {
  return `
@page { size: A4 portrait; margin: 0; }
@media print {
  html, body { height: auto !important; overflow: visible !important; background: #fff !important; }
  body > :not(.${printoutClass}) { display: none !important; }
  .${printoutClass} .card-page + .card-page { break-before: page; page-break-before: always; }
}`;
}
