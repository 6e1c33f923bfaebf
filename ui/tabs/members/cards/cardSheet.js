// Printing a group's member cards: the sheet is drawn into the document, printed on A4 and taken
// away again once the print has ended. Its own chunk, fetched the first time cards print, with
// the QR drawer, which nothing else loads.
import { createApp } from 'vue';
import { code128Symbol } from '../../../lib/barcodeSymbol.js';
import { printPage } from '../../../lib/printing.js';
import { qrSymbol } from '../../../lib/qrSymbol.js';
import MemberCardSheet from './MemberCardSheet.vue';
import { CARD_PAPER, cardPrintStyle } from './cardLayout.js';
import { cardLines } from './cardLines.js';

const PRINTOUT_CLASS = 'member-card-printout';
const STYLE_ID = 'member-card-print-style';

// Whether an image at `address` loads: a card whose photo does not shows the initial instead of
// a broken image.
function loads(address) {
  const image = new Image();
  image.src = address;
  return image.decode().then(
    () => true,
    () => false,
  );
}

/** The sheet's card entries for member card records: lines, code and both symbols. */
async function sheetCards(cards) {
  return Promise.all(
    cards.map(async (card) => {
      const lines = cardLines(card);
      if (lines.photo && !(await loads(lines.photo))) lines.photo = '';
      return {
        key: card.id,
        lines,
        code: card.cardCode,
        barcode: code128Symbol(card.cardCode),
        qr: await qrSymbol(card.cardCode),
      };
    }),
  );
}

/**
 * Draws the cards of `cards` (member card records) under `schoolName` and prints them. Resolves
 * once the print is under way (the sheet leaves the document when the print ends); rejects with
 * the host's message when the print fails, the sheet then gone already.
 */
export async function printCardSheet({ schoolName, cards }) {
  const entries = await sheetCards(cards);
  const printout = document.createElement('div');
  printout.className = `print-only ${PRINTOUT_CLASS}`;
  document.body.append(printout);
  const sheet = createApp(MemberCardSheet, { schoolName, cards: entries });
  sheet.mount(printout);
  const style = document.createElement('style');
  style.id = STYLE_ID;
  style.textContent = cardPrintStyle(PRINTOUT_CLASS);
  document.head.append(style);
  let finished = false;
  const finish = () => {
    if (finished) return;
    finished = true;
    sheet.unmount();
    printout.remove();
    style.remove();
  };
  // The symbols and photos are drawn before the print takes its picture of the page.
  await Promise.all([...printout.querySelectorAll('img')].map((image) => image.decode().catch(() => {})));
  window.addEventListener('afterprint', finish, { once: true });
  try {
    await printPage(CARD_PAPER);
  } catch (error) {
    window.removeEventListener('afterprint', finish);
    finish();
    throw error;
  }
}
