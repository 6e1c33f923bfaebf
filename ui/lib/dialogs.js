// Every dialog of the workstation goes through this module, so the look and the rule that
// record values are shown as text (never as markup) live in one place. All dialogs are
// modal SweetAlert2 dialogs; each function resolves when the dialog closes.
import { holdScanKeys, releaseHeldScan } from './heldScan.js';

export const dialogColours = Object.freeze({
  primary: '#4f46e5',
  danger: '#ef4444',
  quota: '#f59e0b',
  returns: '#10b981',
  // A fine recorded as owed: amber like the quota warning, dark enough for white text.
  owed: '#b45309',
});

// SweetAlert2 and the styles it injects are a quarter of the script and no first screen
// shows a dialog: the library is fetched at the first idle moment after start-up
// (loadDialogs) or by the first dialog, whichever comes first.
let Swal = null;
let modal = null;
let loading = null;

/** Loads the dialog library; resolves once dialogs open at once. */
export function loadDialogs() {
  loading ??= import('sweetalert2').then(({ default: library }) => {
    Swal = library;
    // heightAuto would set the document's height to auto while a dialog is open and let the
    // full-window frame scroll behind it.
    // returnFocus: see showDialog.
    modal = library.mixin({ heightAuto: false, returnFocus: false });
    return modal;
  });
  return loading;
}

const escapes = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' };

/** `text` with every character that markup would interpret escaped. */
export function escapeHtml(text) {
  return String(text ?? '').replace(/[&<>"']/g, (c) => escapes[c]);
}

class SafeHtml {
  constructor(markup) {
    this.markup = markup;
  }
}

/**
 * Tagged template for dialog bodies that need markup: the literal parts are markup, every
 * interpolated value is escaped (a nested safeHtml value is kept as markup), arrays are joined.
 *   safeHtml`<b>${book.title}</b>`
 */
export function safeHtml(strings, ...values) {
  const render = (value) => {
    if (value instanceof SafeHtml) return value.markup;
    if (Array.isArray(value)) return value.map(render).join('');
    return escapeHtml(value);
  };
  return new SafeHtml(strings.reduce((out, part, i) => out + part + (i < values.length ? render(values[i]) : ''), ''));
}

// Options that SweetAlert2 writes into the dialog as markup besides `html`.
const markupOptions = [
  'footer',
  'confirmButtonText',
  'denyButtonText',
  'cancelButtonText',
  'closeButtonHtml',
  'iconHtml',
  'loaderHtml',
];
// For these inputs the placeholder (select: its first option; checkbox: its label) and the
// checkbox's label are markup too; for the others they are plain attributes or text.
const markupPlaceholderInputs = new Set(['select', 'checkbox']);

/** Markup for a SweetAlert2 option: a safeHtml value as it is, anything else as escaped text. */
function markupOf(value) {
  return value instanceof SafeHtml ? value.markup : escapeHtml(value);
}

/** inputOptions ({ value: label } or a Map) with every label guarded; a promise is guarded when it settles. */
function guardInputOptions(options) {
  if (options && typeof options.then === 'function') return Promise.resolve(options).then(guardInputOptions);
  const entries = options instanceof Map ? [...options] : Object.entries(options ?? {});
  return new Map(
    entries.map(([value, label]) => [
      value,
      label !== null && typeof label === 'object' && !(label instanceof SafeHtml)
        ? guardInputOptions(label)
        : markupOf(label),
    ]),
  );
}

/**
 * Opens a dialog with SweetAlert2 options. `title` is always shown as text; `html` must come
 * from safeHtml. Every other option that SweetAlert2 renders as markup (footer, button texts,
 * input option labels, a select's or checkbox's placeholder and label, the validator's message)
 * is shown as text unless it comes from safeHtml. Resolves to SweetAlert2's result.
 */
export function showDialog({ title, html, ...options }) {
  const params = { ...options };
  if (title !== undefined) params.titleText = String(title);
  if (html !== undefined) {
    if (!(html instanceof SafeHtml)) throw new TypeError('Dialog markup must be built with safeHtml.');
    params.html = html.markup;
  }
  for (const key of markupOptions) {
    if (params[key] !== undefined) params[key] = markupOf(params[key]);
  }
  if (markupPlaceholderInputs.has(params.input)) {
    for (const key of ['inputPlaceholder', 'inputLabel']) {
      if (params[key] !== undefined) params[key] = markupOf(params[key]);
    }
  }
  if (params.inputOptions !== undefined) params.inputOptions = guardInputOptions(params.inputOptions);
  // SweetAlert2 would hand the focus back 100 ms after the dialog has gone, and to the element
  // focused before it even when the page has chosen another since: a scan read in that moment
  // lost its Enter to that element (a button, which then ran). It is handed back as soon as the
  // dialog has gone, and only when nothing else has the focus.
  const previous = document.activeElement;
  const { willOpen, didClose } = params;
  params.didClose = () => {
    if (document.activeElement === document.body || document.activeElement === null) previous?.focus?.();
    didClose?.();
    releaseHeldScan(isDialogOpen);
  };
  // A scanner's keys typed meanwhile are held for the scan field (see heldScan.js).
  params.willOpen = (popup) => {
    holdScanKeys(isAcknowledgement(params) ? endForScan : null);
    willOpen?.(popup);
  };
  if (typeof params.inputValidator === 'function') {
    const validate = params.inputValidator;
    params.inputValidator = async (...args) => {
      const message = await validate(...args);
      return message ? markupOf(message) : message;
    };
  }
  return modal ? modal.fire(params) : loadDialogs().then((loaded) => loaded.fire(params));
}

/** Whether a dialog only tells something (no question, no field), so a scan may close it. */
function isAcknowledgement(params) {
  return !params.showCancelButton && !params.showDenyButton && !params.input;
}

// A notice without a button is confirmed the same way; its answer is never read.
function endForScan() {
  Swal.clickConfirm();
}

/** Whether a dialog is open now (keys pressed then belong to it). */
export function isDialogOpen() {
  return Swal !== null && Swal.isVisible();
}

/** Error dialog (icon error, red confirm button unless options say otherwise). */
export function showError(title, text, options = {}) {
  return showDialog({ icon: 'error', title, text, confirmButtonColor: dialogColours.danger, ...options });
}

/** Warning: input missing or an action refused before any request. */
export function showWarning(title, text, options = {}) {
  return showDialog({ icon: 'warning', title, text, confirmButtonColor: dialogColours.primary, ...options });
}

/** Information notice. */
export function showInfo(title, text, options = {}) {
  return showDialog({ icon: 'info', title, text, confirmButtonColor: dialogColours.primary, ...options });
}

/** Success dialog with a confirm button. */
export function showSuccess(title, text, options = {}) {
  return showDialog({ icon: 'success', title, text, confirmButtonColor: dialogColours.primary, ...options });
}

/** Brief success notice without buttons that closes itself (1500 ms unless `timer` is given). */
export function showNotice(title, text, { timer = 1500, ...options } = {}) {
  return showDialog({ icon: 'success', title, text, timer, showConfirmButton: false, ...options });
}

/** Question with "Batal"; resolves true only when the operator confirms. */
export async function confirmAction({
  title,
  text,
  confirmButtonText,
  confirmButtonColor = dialogColours.primary,
  ...options
}) {
  const result = await showDialog({
    icon: 'question',
    title,
    text,
    showCancelButton: true,
    confirmButtonText,
    cancelButtonText: 'Batal',
    confirmButtonColor,
    ...options,
  });
  return result.isConfirmed === true;
}

/** Deletion confirmation (icon warning, red confirm button); resolves true when confirmed. */
export function confirmDelete({ title, text, confirmButtonText = 'Ya, Hapus', ...options }) {
  return confirmAction({
    icon: 'warning',
    title,
    text,
    confirmButtonText,
    confirmButtonColor: dialogColours.danger,
    ...options,
  });
}

/** One text field with "Batal"; resolves to the typed text (blanks at its ends removed), or null when cancelled. */
export async function askText({
  title,
  inputLabel,
  inputPlaceholder,
  confirmButtonText,
  confirmButtonColor = dialogColours.primary,
  ...options
}) {
  const result = await showDialog({
    title,
    input: 'text',
    inputLabel,
    inputPlaceholder,
    showCancelButton: true,
    confirmButtonText,
    cancelButtonText: 'Batal',
    confirmButtonColor,
    ...options,
  });
  return result.isConfirmed ? String(result.value ?? '') : null;
}

/**
 * A form dialog with "Batal". `html` (safeHtml) holds the fields, each with a `name`; `values`
 * maps a field's name to the value put into it (through the DOM, so a stored value is never read
 * as markup). On confirmation every named field is read back as text and `check` (values →
 * problem text, '' when none) may keep the dialog open with its problem shown. Resolves to the
 * values read, or null when cancelled.
 */
export async function askForm({
  html,
  values = {},
  check = () => '',
  confirmButtonColor = dialogColours.primary,
  ...options
}) {
  const result = await showDialog({
    html,
    showCancelButton: true,
    cancelButtonText: 'Batal',
    confirmButtonColor,
    focusConfirm: false,
    ...options,
    willOpen: (popup) => {
      for (const [name, value] of Object.entries(values)) {
        const field = popup.querySelector(`[name="${name}"]`);
        if (field) field.value = String(value ?? '');
      }
    },
    didOpen: (popup) => popup.querySelector('[name]')?.focus(),
    preConfirm: () => {
      const fields = Swal.getPopup().querySelectorAll('input[name], select[name], textarea[name]');
      const read = Object.fromEntries([...fields].map((field) => [field.name, field.value]));
      const problem = check(read);
      if (problem) {
        Swal.showValidationMessage(problem);
        return false;
      }
      return read;
    },
  });
  return result.isConfirmed ? result.value : null;
}
