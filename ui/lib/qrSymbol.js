// QR symbols drawn by the qrcode library as SVG images: vectors on paper, and an image runs
// nothing, so a record's text only shapes modules. Loaded only by the printouts that draw one.
import QRCode from 'qrcode';

// The quiet zone a scanner needs around the symbol, in modules.
const QUIET_MODULES = 4;

/**
 * The QR symbol of `text` at error correction level M with its quiet zone: resolves to
 * { src, modules } for an <img> (modules across, quiet zone included), or null for empty text.
 */
export async function qrSymbol(text) {
  if (!text) return null;
  const markup = await QRCode.toString(text, {
    type: 'svg',
    errorCorrectionLevel: 'M',
    margin: QUIET_MODULES,
    color: { dark: '#000000', light: '#ffffff' },
  });
  const modules = Number(markup.match(/viewBox="0 0 (\d+) /)[1]);
  return { src: `data:image/svg+xml;charset=utf-8,${encodeURIComponent(markup)}`, modules };
}
