import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { defineComponent, h, ref } from 'vue';
import Swal from 'sweetalert2';
import { confirmAction, loadDialogs, showError } from '../lib/dialogs.js';
import { mountWithStores } from '../testing/mountWithStores.js';
import { muteTones } from '../testing/muteTones.js';
import ScanField from './ScanField.vue';

beforeAll(async () => {
  await loadDialogs();
});

let wrapper;
afterEach(() => {
  Swal.close();
  wrapper?.unmount();
  wrapper = null;
  vi.restoreAllMocks();
});

// A counter's field as the desk uses it: every scan is recorded, and a code the counter refuses
// opens a refusal dialog and is left selected once the dialog has closed.
function mountCounter({ refuse = () => true } = {}) {
  const scans = [];
  let dialogsOpened = 0;
  const Counter = defineComponent({
    setup() {
      const code = ref('');
      const field = ref(null);
      function onScan() {
        scans.push(code.value);
        if (!refuse(code.value)) return;
        dialogsOpened += 1;
        showError('Buku Tidak Ditemukan', 'Buku tidak ditemukan.').then(() => field.value.selectAll());
      }
      return () =>
        h(ScanField, {
          ref: field,
          modelValue: code.value,
          'onUpdate:modelValue': (value) => (code.value = value),
          name: 'bookCode',
          buttonLabel: 'Tambah',
          onScan,
        });
    },
  });
  ({ wrapper } = mountWithStores(Counter));
  return { scans, dialogs: () => dialogsOpened, input: () => wrapper.get('input[name=bookCode]').element };
}

const key = (type, init) => new KeyboardEvent(type, { bubbles: true, cancelable: true, ...init });
const press = (target, init) => target.dispatchEvent(key('keydown', init));
const release = (target, init) => target.dispatchEvent(key('keyup', init));
const confirmButton = () => document.querySelector('.swal2-confirm');

async function typeCode(input, code) {
  input.focus();
  input.value = code;
  input.dispatchEvent(new Event('input'));
}

// Every timer SweetAlert2 and the held scan set is run, so the dialog has gone.
async function untilDialogGone() {
  await vi.waitFor(() => expect(document.querySelector('.swal2-container')).toBeNull());
  await new Promise((resolve) => setTimeout(resolve, 0));
}

describe('Enter in a scan field', () => {
  it.each([
    ['pressed and released in the field', [press, release], 1],
    ['only released in it (the key went down elsewhere)', [release], 0],
    ['only pressed in it', [press], 0],
  ])('%s: %i scan', async (_, steps, expected) => {
    const { scans, input } = mountCounter({ refuse: () => false });
    await typeCode(input(), 'BK-001');
    for (const step of steps) step(input(), { key: 'Enter' });
    expect(scans).toHaveLength(expected);
  });

  it('a held Enter scans once, whatever its repeats', async () => {
    const { scans, input } = mountCounter({ refuse: () => false });
    await typeCode(input(), 'BK-001');
    press(input(), { key: 'Enter' });
    for (let i = 0; i < 5; i += 1) press(input(), { key: 'Enter', repeat: true });
    release(input(), { key: 'Enter' });
    expect(scans).toEqual(['BK-001']);
  });

  it('the Enter that closes a refusal does not scan the code again when it is released in the field', async () => {
    muteTones(['playError']);
    const { scans, dialogs, input } = mountCounter();
    await typeCode(input(), 'TIDAK-ADA');
    press(input(), { key: 'Enter' });
    release(input(), { key: 'Enter' });
    expect(dialogs()).toBe(1);
    // The operator's Enter goes down on the dialog's button; its repeats and its release
    // arrive in the field once the dialog has handed the focus back.
    press(confirmButton(), { key: 'Enter' });
    confirmButton().click();
    await untilDialogGone();
    expect(document.activeElement).toBe(input());
    press(input(), { key: 'Enter', repeat: true });
    release(input(), { key: 'Enter' });
    await untilDialogGone();
    expect(dialogs()).toBe(1);
    expect(scans).toEqual(['TIDAK-ADA']);
    expect([input().selectionStart, input().selectionEnd]).toEqual([0, 'TIDAK-ADA'.length]);
  });
});

describe('a scan read while a dialog is open', () => {
  const typeKeys = (text) => {
    for (const character of text) press(document.activeElement, { key: character });
  };

  it('is typed into the field once the dialog has gone, replacing the refused code, and scanned', async () => {
    const tones = muteTones(['playError']);
    const { scans, input } = mountCounter({ refuse: (code) => code === 'TIDAK-ADA' });
    await typeCode(input(), 'TIDAK-ADA');
    press(input(), { key: 'Enter' });
    release(input(), { key: 'Enter' });
    expect(document.activeElement).toBe(confirmButton());
    typeKeys('BK-002');
    press(document.activeElement, { key: 'Enter' });
    await vi.waitFor(() => expect(scans).toEqual(['TIDAK-ADA', 'BK-002']));
    expect(input().value).toBe('BK-002');
    expect(tones.playError).not.toHaveBeenCalled();
  });

  it('keys without their Enter are typed into the field and wait for it', async () => {
    muteTones(['playError']);
    const { scans, input } = mountCounter({ refuse: (code) => code === 'TIDAK-ADA' });
    await typeCode(input(), 'TIDAK-ADA');
    press(input(), { key: 'Enter' });
    release(input(), { key: 'Enter' });
    typeKeys('BK-0');
    confirmButton().click();
    await vi.waitFor(() => expect(input().value).toBe('BK-0'));
    expect(scans).toEqual(['TIDAK-ADA']);
  });

  it('waits while a question is open, and is scanned once it is answered', async () => {
    muteTones(['playError']);
    const { scans, input } = mountCounter({ refuse: () => false });
    input().focus();
    const question = confirmAction({ title: 'Pinjamkan?', confirmButtonText: 'Ya, Pinjam' });
    typeKeys('M-001');
    press(document.activeElement, { key: 'Enter' });
    expect(document.querySelector('.swal2-title')?.textContent).toBe('Pinjamkan?');
    document.querySelector('.swal2-cancel').click();
    expect(await question).toBe(false);
    await vi.waitFor(() => expect(scans).toEqual(['M-001']));
  });

  it('with no scan field to take it, is refused with the error tone', async () => {
    const tones = muteTones(['playError']);
    mountCounter();
    const button = document.createElement('button');
    document.body.append(button);
    button.focus();
    const notice = showError('Gagal', 'Teks');
    typeKeys('BK-003');
    press(document.activeElement, { key: 'Enter' });
    await notice;
    await vi.waitFor(() => expect(tones.playError).toHaveBeenCalledTimes(1));
    button.remove();
  });

  it('a second code read while the first waits is refused with the error tone', async () => {
    const tones = muteTones(['playError']);
    const { scans, input } = mountCounter({ refuse: () => false });
    input().focus();
    const question = confirmAction({ title: 'Pinjamkan?', confirmButtonText: 'Ya' });
    typeKeys('M-001');
    press(document.activeElement, { key: 'Enter' });
    typeKeys('M-002');
    press(document.activeElement, { key: 'Enter' });
    expect(tones.playError).toHaveBeenCalledTimes(1);
    document.querySelector('.swal2-cancel').click();
    await question;
    await vi.waitFor(() => expect(scans).toEqual(['M-001']));
    expect(tones.playError).toHaveBeenCalledTimes(1);
  });
});
