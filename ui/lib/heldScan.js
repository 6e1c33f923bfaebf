// A scanner keeps typing while a dialog is open: its characters would reach the dialog's focused
// button and its Enter would answer the dialog, so the code would be lost. While a dialog is open
// the keys are held instead; once it has gone they are typed into the scan field that has the
// focus then. A code that no scan field can take is refused with the error tone, never dropped
// without a sound.
import { AudioFeedback } from '../audio/AudioFeedback.js';

// Scan fields by their input element: each takes (text, complete) as if it had been typed.
const scanTargets = new WeakMap();

let holding = false;
// The code typed so far, whether its Enter has come, and keys typed after a complete code.
let code = '';
let complete = false;
let extra = '';
let endDialogForScan = null;

/** Lets `element` take held scans with `take(text, complete)`; returns the undo. */
export function registerScanTarget(element, take) {
  scanTargets.set(element, take);
  return () => scanTargets.delete(element);
}

// Keys typed into a dialog's own field (a code asked for by the dialog) are the dialog's.
function isDialogField(target) {
  return (
    target instanceof Element &&
    target.closest('.swal2-container') !== null &&
    (target.matches('input, textarea, select') || target.isContentEditable)
  );
}

function swallow(event) {
  event.preventDefault();
  event.stopImmediatePropagation();
}

function onEnter(event) {
  const typed = complete ? extra : code;
  // An Enter with nothing typed before it is the operator answering the dialog.
  if (typed.trim() === '') {
    if (complete) extra = '';
    else code = '';
    return;
  }
  swallow(event);
  if (event.repeat) return;
  if (complete) {
    // One code waits for the dialog; a second one read meanwhile is refused at once.
    extra = '';
    AudioFeedback.playError();
    return;
  }
  complete = true;
  endDialogForScan?.();
}

function onKeydown(event) {
  if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing || isDialogField(event.target)) return;
  if (event.key === 'Enter') {
    onEnter(event);
    return;
  }
  if (event.key.length !== 1) return;
  swallow(event);
  if (complete) extra += event.key;
  else code += event.key;
}

/**
 * Starts holding the keys typed while a dialog is open. `endDialog` (or null) closes the dialog
 * when a held code is complete: a notice that only needs to be seen gives way to the next scan,
 * a question waits for its answer.
 */
export function holdScanKeys(endDialog) {
  endDialogForScan = endDialog;
  if (holding) return;
  holding = true;
  window.addEventListener('keydown', onKeydown, true);
}

function deliver() {
  const [text, wasComplete, unfinished] = [code, complete, extra];
  code = '';
  complete = false;
  extra = '';
  if (unfinished.trim() !== '') AudioFeedback.playError();
  if (text === '') return;
  const field = document.activeElement;
  const take = field && !field.disabled ? scanTargets.get(field) : undefined;
  if (take) take(text, wasComplete);
  else AudioFeedback.playError();
}

/**
 * Called when a dialog has gone. The held keys go to the field that has the focus once the page
 * has reacted to the dialog's answer (it may select a refused code or move to another field);
 * keys typed until then are held too, so they stay in order. When another dialog has opened by
 * then, the keys stay held for it.
 */
export function releaseHeldScan(isDialogOpen) {
  setTimeout(() => {
    if (!holding || isDialogOpen()) return;
    holding = false;
    endDialogForScan = null;
    window.removeEventListener('keydown', onKeydown, true);
    deliver();
  }, 0);
}
