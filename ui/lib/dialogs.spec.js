import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import Swal from 'sweetalert2';
import {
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
    const decided = confirmAction({ title: 'Konfirmasi Keluar Sesi', text: 'Yakin?', confirmButtonText: 'Ya, Keluar', confirmButtonColor: '#ef4444' });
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
