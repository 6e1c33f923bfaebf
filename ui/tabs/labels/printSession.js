// The page's print command prints the whole document, and the paper's @page size applies to
// the whole document too. So the label sheet's print style is put in place only while a print
// of the label tab runs (its button, or the web view's own Ctrl+P while the tab is in front)
// and taken away when printing ends: another view's print keeps the document's own rules, and a
// printout put straight into the body (the report, the member cards) takes the print even while
// the label tab is in front.
import { onMounted, onUnmounted } from 'vue';

const STYLE_ID = 'label-print-style';
// The sample label (or a title without copies) must never reach the paper.
const NOTHING_TO_PRINT = '@media print { #printable-spine-label-area { display: none !important; } }';

function removeStyle() {
  document.getElementById(STYLE_ID)?.remove();
}

function putStyle(text) {
  let style = document.getElementById(STYLE_ID);
  if (!style) {
    style = document.createElement('style');
    style.id = STYLE_ID;
    document.head.append(style);
  }
  style.textContent = text;
}

/**
 * For the component's life: before any print, puts `styleText()` in place when `isShown()`
 * (the tab is in front) and `isPrintable()`, a style that leaves the labels off the paper when
 * only the first holds, and makes sure neither is there otherwise; after printing, removes it.
 * Returns `prepare()`, which puts it in place at once (for a print the tab starts itself).
 */
export function usePrintStyle({ isShown, isPrintable, styleText }) {
  const prepare = () => putStyle(isPrintable() ? styleText() : NOTHING_TO_PRINT);
  const beforePrint = () => (isShown() && !document.querySelector('body > .print-only') ? prepare() : removeStyle());
  onMounted(() => {
    window.addEventListener('beforeprint', beforePrint);
    window.addEventListener('afterprint', removeStyle);
  });
  onUnmounted(() => {
    window.removeEventListener('beforeprint', beforePrint);
    window.removeEventListener('afterprint', removeStyle);
    removeStyle();
  });
  return { prepare };
}
