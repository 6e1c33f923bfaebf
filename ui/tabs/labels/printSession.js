// The page's print command prints the whole document, and the paper's @page size applies to
// the whole document too. So the label sheet's print style is put in place only while a print
// of the label tab runs (its button, or the web view's own Ctrl+P while the tab is in front)
// and taken away when printing ends: another view's print keeps the document's own rules.
import { onMounted, onUnmounted } from 'vue';

const STYLE_ID = 'label-print-style';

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
 * (the tab is in front), else makes sure it is gone; after printing, removes it. Returns
 * `prepare()`, which puts it in place at once (for a print the tab starts itself).
 */
export function usePrintStyle({ isShown, styleText }) {
  const prepare = () => putStyle(styleText());
  const beforePrint = () => (isShown() ? prepare() : removeStyle());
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
