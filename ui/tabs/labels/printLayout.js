// What reaches the paper for each paper type: the page size, where each label sits on it, how
// much the label is scaled, and how wide a barcode module prints. The screen preview keeps its
// own layout; these rules only apply while the label tab prints.

const PX_MM = 25.4 / 96;
// A 203 dpi thermal printer draws dots of 0.125 mm; a module of two dots is the narrowest that
// scanners still read reliably from such a print.
export const DOT_MM = 25.4 / 203;
const MIN_MODULE_DOTS = 2;
const LABEL_BORDER_PX = 2;
// The label's border and padding: where the content box, and so the symbol's margin, begins.
const LABEL_INSET_PX = LABEL_BORDER_PX + 10;

/**
 * The printed label's own box, in CSS px before scaling, wide enough (5:3, the sticker's
 * shape) for the lines and symbols it carries; taller when it also carries the ISBN symbol.
 */
export function printedLabelBox(withIsbn) {
  return withIsbn ? { width: 350, height: 210 } : { width: 292, height: 175 };
}

/**
 * The two papers: page size and margins (as CSS for the @page rule, and in mm for a printer
 * that is told the paper), the grid of cells, and the label's size in a cell.
 */
export const papers = Object.freeze({
  single: {
    page: '50mm 30mm',
    margin: '0',
    sheet: { widthMm: 50, heightMm: 30, marginsMm: { top: 0, right: 0, bottom: 0, left: 0 } },
    columns: 1,
    rows: 1,
    cell: [50, 30],
    label: [50, 30],
  },
  sheet: {
    page: 'A4 portrait',
    // 9 mm at the foot leaves exactly the seven rows' 280 mm to print on, so a printer that
    // does not break pages where the sheet asks still starts every page on a row.
    margin: '8mm 5mm 9mm',
    sheet: { widthMm: 210, heightMm: 297, marginsMm: { top: 8, right: 5, bottom: 9, left: 5 } },
    columns: 2,
    rows: 7,
    cell: [100, 40],
    label: [60, 36],
  },
});

/** How many labels one page of `paperType` holds. */
export function labelsPerPage(paperType) {
  return papers[paperType].columns * papers[paperType].rows;
}

/** How much the printed label box is scaled to take its size on `paperType`. */
export function labelScale(paperType, box) {
  return papers[paperType].label[0] / (box.width * PX_MM);
}

/**
 * The module width (mm on paper) of a symbol of `modules` modules spanning at most the label's
 * inner width on `paperType`: the widest whole number of printer dots that fits, at least two.
 * `readable` is false when even two dots do not fit (the symbol is then squeezed to fit).
 */
export function printedModule(paperType, modules, withIsbn = false) {
  const labelMm = papers[paperType].label[0];
  const box = printedLabelBox(withIsbn);
  const availableMm = (labelMm * (box.width - 2 * LABEL_BORDER_PX)) / box.width;
  const dots = Math.floor(availableMm / modules / DOT_MM + 1e-9);
  if (dots >= MIN_MODULE_DOTS) return { moduleMm: dots * DOT_MM, readable: true };
  return { moduleMm: availableMm / modules, readable: false };
}

const mm = (value) => `${value.toFixed(3)}mm`;

/**
 * The stylesheet text for printing the label sheet on `paperType`. Each page's labels are one
 * block, and a page break goes between blocks: engines that break no pages inside a grid still
 * start every page on its first label. A block is a pixel short of its page, so rounding the
 * page to whole pixels never pushes a sliver of it onto a page of its own. `symbols` holds the
 * module counts of the drawn symbols: `code128` a list (each copy's number has its own symbol,
 * and numbers of other lengths other counts), `ean13` one count; either may be absent.
 * `withIsbn` whether the labels carry the ISBN symbol.
 */
export function printStyleText(paperType, { withIsbn, symbols }) {
  const paper = papers[paperType];
  const box = printedLabelBox(withIsbn);
  const scale = labelScale(paperType, box);
  const [cellWidth, cellHeight] = paper.cell;
  const [labelWidth, labelHeight] = paper.label;
  // A symbol's printed width and left edge, given before scaling, so that its modules are whole
  // printer dots and (on a sticker, whose label starts at the page's edge) start on a dot.
  const symbolRule = (selector, modules) => {
    if (!modules) return '';
    const printedMm = modules * printedModule(paperType, modules, withIsbn).moduleMm;
    const leftMm = Math.round((labelWidth - printedMm) / 2 / DOT_MM) * DOT_MM;
    return `${selector} { width: ${mm(printedMm / scale)} !important; margin-left: calc(${mm(leftMm / scale)} - ${LABEL_INSET_PX}px) !important; margin-right: 0 !important; }`;
  };
  const area = '#printable-spine-label-area';
  return `
@page { size: ${paper.page}; margin: ${paper.margin}; }
@media print {
  html, body { height: auto !important; overflow: visible !important; }
  body :not(:has(${area})):not(${area}):not(${area} *) { display: none !important; }
  body :has(${area}) {
    display: block !important; position: static !important; overflow: visible !important;
    width: auto !important; height: auto !important; min-height: 0 !important; max-height: none !important;
    margin: 0 !important; padding: 0 !important; border: 0 !important; box-shadow: none !important;
    background: none !important; transform: none !important;
  }
  ${area} { position: static !important; width: ${mm(cellWidth * paper.columns)} !important; max-width: none !important; border-radius: 0 !important; }
  ${area} .label-sheet { display: block !important; }
  ${area} .label-page {
    display: grid !important; gap: 0 !important;
    grid-template-columns: repeat(${paper.columns}, ${mm(cellWidth)}); grid-auto-rows: ${mm(cellHeight)};
    height: calc(${mm(cellHeight * paper.rows)} - 1px); overflow: hidden;
  }
  ${area} .label-page + .label-page { break-before: page; page-break-before: always; }
  ${area} .label-cell { width: ${mm(cellWidth)}; height: ${mm(cellHeight)}; overflow: hidden; }
  ${area} .spine-label {
    box-sizing: border-box;
    margin: ${mm((cellHeight - labelHeight) / 2)} 0 0 ${mm((cellWidth - labelWidth) / 2)} !important;
    width: ${box.width}px !important; height: ${box.height}px !important; min-height: 0 !important;
    transform: scale(${scale.toFixed(5)}); transform-origin: 0 0;
  }
  ${[...new Set(symbols.code128 ?? [])].map((modules) => symbolRule(`${area} .code128-symbol[data-modules="${modules}"]`, modules)).join('\n  ')}
  ${symbolRule(`${area} .ean13-symbol`, symbols.ean13)}
}
`;
}
