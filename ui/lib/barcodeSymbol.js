// Barcode symbols drawn by JsBarcode as SVG images, for the spine labels and the member cards.
// An SVG image prints as vectors (sharp at any printer resolution) and, being an image, runs
// nothing: a record's text only shapes bars. Symbols are bars only (the label or card writes the
// text beside them), drawn one unit per module and stretched by the layout, which picks a module
// width the printer can draw for each paper.
import JsBarcode from 'jsbarcode';

const SVG_NS = 'http://www.w3.org/2000/svg';
const SYMBOL_HEIGHT = 40;

function symbol(text, format, quietLeft, quietRight) {
  const svg = document.createElementNS(SVG_NS, 'svg');
  try {
    JsBarcode(svg, text, {
      format,
      width: 1,
      height: SYMBOL_HEIGHT,
      margin: 0,
      marginLeft: quietLeft,
      marginRight: quietRight,
      displayValue: false,
      background: '#ffffff',
      lineColor: '#000000',
    });
  } catch {
    return null;
  }
  // Stretching the bars-only image sideways only widens the modules.
  svg.setAttribute('preserveAspectRatio', 'none');
  const markup = new XMLSerializer().serializeToString(svg);
  const modules = Number(svg.getAttribute('viewBox').split(' ')[2]);
  return { src: `data:image/svg+xml;charset=utf-8,${encodeURIComponent(markup)}`, modules };
}

/**
 * The Code 128 symbol of `text` with its quiet zones (10 modules each side): { src, modules }
 * for an <img>; null when the text is empty or holds a character Code 128 cannot carry.
 */
export function code128Symbol(text) {
  return text ? symbol(text, 'CODE128', 10, 10) : null;
}

/** The EAN-13 symbol of 13 digits with its quiet zones (11 left, 7 right); null when invalid. */
export function ean13Symbol(digits) {
  return digits ? symbol(digits, 'EAN13', 11, 7) : null;
}
