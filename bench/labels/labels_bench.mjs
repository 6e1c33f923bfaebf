// Speed of the label preview in chromium: 50 copies on screen, one keystroke in a label line,
// and the script time until the preview shows it (the input event, Vue's update of all 50
// labels, and for the number line the one new Code 128 symbol). A frame is 16.7 ms at 60 Hz.
// Prints the figures; asserts nothing about them.
// Usage: node bench/labels/labels_bench.mjs [rounds]   (KAWIRA_UI_DIR / KAWIRA_SERVICE_BIN as for tests/e2e)
import { openLabelsFromRibbon, setCopies, symbolsDrawn } from '../../tests/e2e/labelSession.js';
import { printSummary } from '../lib/figures.mjs';
import { withSignedInDesk } from '../lib/signedInDesk.mjs';

const COPIES = 50;
const rounds = Number(process.argv[2] ?? 60);

// In the page: types one more character into the field `name` (as the input event of a
// keystroke), then waits for Vue's update, which runs in the microtasks after the event.
// Returns the script time of both, and the time until the next frame has been produced.
function keystroke(page, name, text) {
  return page.evaluate(
    async ({ name, text }) => {
      const field = document.querySelector(`.label-form [name=${name}]`);
      const started = performance.now();
      field.value = text;
      field.dispatchEvent(new Event('input', { bubbles: true }));
      for (let i = 0; i < 3; i += 1) await Promise.resolve();
      const script = performance.now() - started;
      const label = document.querySelector('#printable-spine-label-area .spine-label:last-child');
      if (!label.textContent.includes(text.replace(/^\*|\*$/g, ''))) throw new Error('the preview did not follow');
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
      return { script, frame: performance.now() - started };
    },
    { name, text },
  );
}

// A valid ISBN-13 from its first twelve digits.
function isbn13(twelve) {
  const sum = [...twelve].reduce((total, digit, i) => total + Number(digit) * (i % 2 === 0 ? 1 : 3), 0);
  return twelve + ((10 - (sum % 10)) % 10);
}

await withSignedInDesk(async ({ page, openDesk }) => {
  await openDesk();
  await openLabelsFromRibbon(page, { barcode: true });
  await setCopies(page, COPIES, COPIES);
  await symbolsDrawn(page);

  const cases = [
    ['ddcLine', (i) => `8${String(i).padStart(2, '0')}.1`, 'line 1 (class number): 50 labels'],
    ['authorLine', (i) => ['HIR', 'TOE', 'LES'][i % 3], 'line 2 (author letters): 50 labels'],
    ['barcodeLine', (i) => `*813 HIR l${i}*`, 'number line: 50 labels + 1 new Code 128 symbol'],
    ['isbnLine', (i) => isbn13(`978602001${String(1000 + i).slice(-3)}`), 'ISBN line: 50 labels + 1 new EAN-13 symbol'],
  ];
  console.log(
    `label preview, chromium headless, ${COPIES} copies in barcode mode, ${rounds} keystrokes per line (first 5 not counted)`,
  );
  for (const [name, text, title] of cases) {
    const script = [];
    const frame = [];
    for (let i = 0; i < rounds + 5; i += 1) {
      const sample = await keystroke(page, name, text(i));
      if (i < 5) continue;
      script.push(sample.script);
      frame.push(sample.frame);
    }
    printSummary(`${title}: script`, script, 46);
    printSummary('  until the next frame', frame, 46);
  }
});
