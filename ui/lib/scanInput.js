// Key handling of a field that a scanner types into and ends with Enter.
import { onMounted, onUnmounted } from 'vue';
import { registerScanTarget } from './heldScan.js';

/**
 * For the component's life: `onKeydown` / `onKeyup` for the field's listeners, which run `scan`
 * when Enter is released in the field. Only an Enter that was also pressed in the field counts:
 * the Enter that closed a dialog is released after the focus has come back to the field, and
 * the repeats of a held Enter arrive there too; neither may scan the field's code again.
 * The field (`inputRef`) also takes the scans held while a dialog was open: the text replaces the
 * field's selection (a refused code is left selected), through `setText`, and a complete code
 * is scanned at once.
 */
export function useScanInput(inputRef, { scan, setText }) {
  let pressedHere = false;

  function onKeydown(event) {
    if (event.key === 'Enter' && !event.repeat && !event.isComposing) pressedHere = true;
  }

  function onKeyup(event) {
    if (event.key !== 'Enter' || !pressedHere) return;
    pressedHere = false;
    scan();
  }

  function takeHeldScan(text, complete) {
    const field = inputRef.value;
    const start = field.selectionStart ?? field.value.length;
    const end = field.selectionEnd ?? start;
    const value = field.value.slice(0, start) + text + field.value.slice(end);
    field.value = value;
    field.setSelectionRange(start + text.length, start + text.length);
    setText(value);
    if (complete) scan();
  }

  let unregister = null;
  onMounted(() => {
    unregister = registerScanTarget(inputRef.value, takeHeldScan);
  });
  onUnmounted(() => unregister?.());

  return { onKeydown, onKeyup, onBlur: () => (pressedHere = false) };
}
