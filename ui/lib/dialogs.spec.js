import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import Swal from 'sweetalert2';
import {
  askForm,
  askText,
  confirmAction,
  confirmDelete,
  escapeHtml,
  isDialogOpen,
  safeHtml,
  showDialog,
  showError,
  showInfo,
  showNotice,
  showWarning,
  loadDialogs,
} from './dialogs.js';

// The app loads the library at its first idle moment; the first dialog would load it too.
beforeAll(async () => {
  await loadDialogs();
});

afterEach(() => Swal.close());

const title = () => document.querySelector('.swal2-title');
const body = () => document.querySelector('.swal2-html-container');
const confirmButton = () => document.querySelector('.swal2-confirm');
const cancelButton = () => document.querySelector('.swal2-cancel');
const confirmColour = () => confirmButton().style.getPropertyValue('--swal2-confirm-button-background-color');
const hostile = '<img src=x onerror="alert(1)">Ani & Budi';

describe('record values stay text', () => {
  it('a title and text with markup are shown literally', () => {
    showError(hostile, hostile);
    expect(title().textContent).toBe(hostile);
    expect(body().textContent).toBe(hostile);
    expect(title().querySelector('img')).toBeNull();
    expect(body().querySelector('img')).toBeNull();
  });

  it('safeHtml escapes every value and keeps its own markup', () => {
    const rows = ['<b>satu</b>', 'dua'].map((name) => safeHtml`<li>${name}</li>`);
    showDialog({ title: 'Daftar', html: safeHtml`<ul>${rows}</ul><p>${hostile}</p>` });
    expect([...body().querySelectorAll('li')].map((li) => li.textContent)).toEqual(['<b>satu</b>', 'dua']);
    expect(body().querySelector('p').textContent).toBe(hostile);
    expect(body().querySelector('img, b')).toBeNull();
  });

  it('plain-string markup is refused', () => {
    expect(() => showDialog({ title: 'x', html: '<b>raw</b>' })).toThrow(TypeError);
  });

  it.each([
    ['<a href="x">', '&lt;a href=&quot;x&quot;&gt;'],
    ["O'Brien & co", 'O&#39;Brien &amp; co'],
    [null, ''],
    [42, '42'],
  ])('escapeHtml(%j)', (text, escaped) => {
    expect(escapeHtml(text)).toBe(escaped);
  });
});

describe('conventions', () => {
  it.each([
    [showError, 'swal2-error', '#ef4444'],
    [showWarning, 'swal2-warning', '#4f46e5'],
    [showInfo, 'swal2-info', '#4f46e5'],
  ])('%o carries its icon and confirm colour', (show, iconClass, colour) => {
    show('Judul', 'Isi');
    expect(document.querySelector(`.swal2-icon.${iconClass}`)).not.toBeNull();
    expect(confirmColour()).toBe(colour);
  });

  it('a caller may ask for the library default confirm colour', () => {
    showError('Gagal Mengembalikan', 'x', { confirmButtonColor: undefined });
    expect(confirmColour()).toBe('');
  });

  it('a notice has no button and closes itself after its time', async () => {
    const started = Date.now();
    const closed = showNotice('Tersimpan', 'Data tersimpan.', { timer: 120 });
    expect(getComputedStyle(confirmButton()).display).toBe('none');
    const result = await closed;
    expect(result.dismiss).toBe(Swal.DismissReason.timer);
    expect(Date.now() - started).toBeGreaterThanOrEqual(100);
  });

  it('keeps the document height while a dialog is open', () => {
    showInfo('x', 'y');
    expect(document.body.classList.contains('swal2-height-auto')).toBe(false);
  });
});

describe('questions', () => {
  it.each([
    ['confirm', () => confirmButton().click(), true],
    ['cancel', () => cancelButton().click(), false],
  ])('confirmAction resolves by %s', async (_, answer, expected) => {
    const decided = confirmAction({
      title: 'Konfirmasi Keluar Sesi',
      text: 'Yakin?',
      confirmButtonText: 'Ya, Keluar',
      confirmButtonColor: '#ef4444',
    });
    expect(document.querySelector('.swal2-icon.swal2-question')).not.toBeNull();
    expect(cancelButton().textContent).toBe('Batal');
    expect(confirmButton().textContent).toBe('Ya, Keluar');
    expect(confirmColour()).toBe('#ef4444');
    answer();
    await expect(decided).resolves.toBe(expected);
  });

  it('confirmDelete warns with a red confirm button', async () => {
    const decided = confirmDelete({ title: 'Hapus Buku?', text: 'Buku akan dihapus.' });
    expect(document.querySelector('.swal2-icon.swal2-warning')).not.toBeNull();
    expect(confirmButton().textContent).toBe('Ya, Hapus');
    expect(confirmColour()).toBe('#ef4444');
    confirmButton().click();
    await expect(decided).resolves.toBe(true);
  });

  it('askText resolves to the typed text without blanks at its ends, or null when cancelled', async () => {
    const typed = askText({ title: 'Pindai', inputLabel: 'Barcode', confirmButtonText: 'Proses' });
    document.querySelector('.swal2-input').value = ' B-001 ';
    confirmButton().click();
    await expect(typed).resolves.toBe('B-001');

    const cancelled = askText({ title: 'Pindai', inputLabel: 'Barcode', confirmButtonText: 'Proses' });
    cancelButton().click();
    await expect(cancelled).resolves.toBeNull();
  });
});

describe('isDialogOpen', () => {
  it('is true while a dialog shows and false once it has closed', async () => {
    expect(isDialogOpen()).toBe(false);
    const closed = showInfo('Info', 'Teks');
    expect(isDialogOpen()).toBe(true);
    confirmButton().click();
    await closed;
    await vi.waitFor(() => expect(isDialogOpen()).toBe(false));
  });
});

// SweetAlert2 finishes a close in timers of its own; fake timers run every one of them before the
// focus is read, so no timer outlives its case.
describe('the focus after a dialog', () => {
  const field = (name) => {
    const input = document.createElement('input');
    input.name = name;
    document.body.append(input);
    return input;
  };
  afterEach(() => {
    vi.useRealTimers();
    document.querySelectorAll('input[name^=focus-]').forEach((input) => input.remove());
  });

  async function closeWhile(before, onClose = () => {}) {
    before.focus();
    vi.useFakeTimers();
    const closed = showInfo('Info', 'Teks');
    confirmButton().click();
    await closed;
    onClose();
    await vi.runAllTimersAsync();
    expect(document.querySelector('.swal2-container')).toBeNull();
  }

  it('goes back to the element focused before the dialog once it has gone', async () => {
    const before = field('focus-before');
    await closeWhile(before);
    expect(document.activeElement).toBe(before);
  });

  it('stays where the page put it as the dialog closed', async () => {
    const before = field('focus-before');
    const chosen = field('focus-chosen');
    await closeWhile(before, () => chosen.focus());
    expect(document.activeElement).toBe(chosen);
  });
});

describe('askForm', () => {
  const form = safeHtml`<input name="title" /><input name="copies" type="number" />`;
  const field = (name) => document.querySelector(`.swal2-popup [name="${name}"]`);
  const hostileValue = '"><img src=x onerror=alert(1)>';

  // Reading the values back on confirmation is covered in the browser suite: the test DOM
  // reports the hidden validation line as visible, so a confirmed form never closes here.
  it('puts values into the fields as values, never as markup', () => {
    askForm({ title: 'Ubah', html: form, values: { title: hostileValue, copies: 2 }, confirmButtonText: 'Simpan' });
    expect(field('title').value).toBe(hostileValue);
    expect(field('copies').value).toBe('2');
    expect(document.querySelector('.swal2-html-container img')).toBeNull();
    expect(confirmButton().textContent).toBe('Simpan');
  });

  it('a problem keeps the dialog open with its text; cancelling resolves null', async () => {
    const answered = askForm({
      title: 'Baru',
      html: form,
      check: (values) => (values.title.trim() ? '' : 'Judul wajib diisi'),
    });
    confirmButton().click();
    await vi.waitFor(() =>
      expect(document.querySelector('.swal2-validation-message')?.textContent).toBe('Judul wajib diisi'),
    );
    expect(isDialogOpen()).toBe(true);
    expect(cancelButton().textContent).toBe('Batal');
    cancelButton().click();
    expect(await answered).toBeNull();
  });
});

describe('every option shown as markup is guarded like html', () => {
  const footer = () => document.querySelector('.swal2-footer');
  const deny = () => document.querySelector('.swal2-deny');

  it.each([
    ['footer', footer],
    ['confirmButtonText', confirmButton],
    ['cancelButtonText', cancelButton],
    ['denyButtonText', deny],
  ])('a plain %s is shown as text', (option, element) => {
    showDialog({ title: 'Uji', [option]: hostile, showCancelButton: true, showDenyButton: true });
    expect(element().textContent).toBe(hostile);
    expect(element().querySelector('img')).toBeNull();
  });

  it('safeHtml in a footer keeps its own markup and escapes its values', () => {
    showDialog({ title: 'Uji', footer: safeHtml`<b>${hostile}</b>` });
    expect(footer().querySelector('b').textContent).toBe(hostile);
    expect(footer().querySelector('img')).toBeNull();
  });

  it('select option labels, a Map of them and the placeholder are text', async () => {
    showDialog({ title: 'Pilih', input: 'select', inputOptions: { a: hostile, b: 'Dua' }, inputPlaceholder: hostile });
    const options = [...document.querySelectorAll('.swal2-select option')];
    expect(options.map((o) => o.textContent)).toEqual([hostile, hostile, 'Dua']);
    expect(document.querySelector('.swal2-select img')).toBeNull();
    Swal.close();
    showDialog({ title: 'Pilih', input: 'radio', inputOptions: new Map([['a', hostile]]) });
    await vi.waitFor(() => expect(document.querySelector('.swal2-radio label')).not.toBeNull());
    expect(document.querySelector('.swal2-radio label').textContent).toBe(hostile);
    expect(document.querySelector('.swal2-radio img')).toBeNull();
  });

  it('a checkbox label and a validator message are text', async () => {
    showDialog({ title: 'Setuju?', input: 'checkbox', inputPlaceholder: hostile, inputValidator: () => hostile });
    expect(document.querySelector('.swal2-checkbox span').textContent).toBe(hostile);
    confirmButton().click();
    const message = () => document.querySelector('.swal2-validation-message');
    await vi.waitFor(() => expect(message().textContent).toBe(hostile));
    expect(message().querySelector('img')).toBeNull();
  });

  it('a text input keeps its placeholder and label exactly as given', () => {
    showDialog({ title: 'Kode', input: 'text', inputPlaceholder: 'A & B', inputLabel: 'Kode <baru>' });
    expect(document.querySelector('.swal2-input').placeholder).toBe('A & B');
    expect(document.querySelector('.swal2-input-label').textContent).toBe('Kode <baru>');
  });
});
