import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import Swal from 'sweetalert2';
import { bookRecord } from '../../api/records.js';
import { AudioFeedback } from '../../audio/AudioFeedback.js';
import { startServiceDouble } from '../../testing/serviceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import BookLabelPrintTab from './BookLabelPrintTab.vue';
import { useScriptedService } from '../../testing/scriptedService.js';

const laskar = {
  id: 1,
  title: 'Laskar Pelangi',
  author: 'Andrea Hirata',
  ddc_code: '813',
  call_number: '813 HIR l',
  barcode: 'BK-00001',
};
const arus = {
  id: 2,
  title: 'Arus Balik',
  author: 'Pramoedya Ananta Toer',
  ddc_code: '',
  call_number: '',
  barcode: 'BK-00002',
  isbn: '0-306-40615-2',
};

// The catalogue hands the tab the book records it read from the same answers.
const laskarRecord = bookRecord(laskar);
const arusRecord = bookRecord(arus);

const copyOf = (barcode, id) => ({ id, barcode, status: 'available', borrower_name: null, due_date: null });

let answer;
let copiesAnswer;
let wrapper;
let heard;

const service = useScriptedService(() =>
  startServiceDouble({
    'GET /api/modules/perpustakaan/books': () => answer(),
    'GET /api/modules/perpustakaan/books/1/copies': () => copiesAnswer(1),
    'GET /api/modules/perpustakaan/books/2/copies': () => copiesAnswer(2),
  }),
);

beforeEach(() => {
  answer = () => ({ body: { data: [laskar, arus], meta: { total: 2, last_page: 1 } } });
  copiesAnswer = (id) => ({
    body: {
      data:
        id === 1
          ? [copyOf('INV-00001', 11), copyOf('INV-00002', 12), copyOf('INV-00003', 13)]
          : [copyOf('INV-00020', 20)],
    },
  });
  heard = [];
  for (const name of ['playScanBeep', 'playSuccess', 'playWarning', 'playError'])
    vi.spyOn(AudioFeedback, name).mockImplementation(() => heard.push(name));
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  vi.restoreAllMocks();
});

function open(params = {}, options = {}) {
  ({ wrapper } = mountWithStores(BookLabelPrintTab, { props: { params }, ...options }));
  return wrapper;
}

const field = (name) => wrapper.get(`.label-form [name=${name}]`);
const lines = () => ['labelTitle', 'ddcLine', 'authorLine', 'titleLine'].map((name) => field(name).element.value);
const labels = () => wrapper.findAll('.spine-label');
const numbers = () => labels().map((label) => label.get('.label-number').text());
const copiesShown = (count) => vi.waitFor(() => expect(labels()).toHaveLength(count));

describe('the label tab', () => {
  it('starts with the sample label, two copies and the default school', () => {
    open();
    expect(lines()).toEqual(['Laskar Pelangi', '813', 'HIR', 'l']);
    expect(field('barcodeLine').element.value).toBe('*BK-240101*');
    expect(labels()).toHaveLength(2);
    expect(wrapper.get('.sample-note').text()).toContain('Contoh tampilan label');
    expect(labels()[0].get('.label-school').text()).toBe('SMP NEGERI 3 WANGKARA');
    expect(wrapper.find('.label-isbn').exists()).toBe(false);
  });

  it('takes the signed-in school once, at creation', async () => {
    localStorage.setItem('kawira_user', JSON.stringify({ name: 'Petugas' }));
    localStorage.setItem('kawira_auth_token', 't');
    localStorage.setItem('kawira_school', JSON.stringify({ id: 3, school_name: 'SMA Harapan' }));
    const { pinia } = mountWithStores({ template: '<div />' });
    ({ wrapper } = mountWithStores(BookLabelPrintTab, { props: { params: {} }, global: { plugins: [pinia] } }));
    expect(labels()[0].get('.label-school').text()).toBe('SMA Harapan');
  });

  it('searches once after the pause, chooses a row with the scan tone and empties the list', async () => {
    open();
    const input = field('label-search');
    for (const text of [' l', ' la', ' las ']) await input.setValue(text);
    await vi.waitFor(() => expect(wrapper.findAll('.book-result')).toHaveLength(2));
    expect(service.requests).toHaveLength(1);
    expect(Object.fromEntries(service.requests[0].query)).toEqual({ search: 'las', per_page: '5' });
    await wrapper.findAll('.book-result')[1].trigger('click');
    expect(lines()).toEqual(['Arus Balik', '800', 'TOE', 'a']);
    expect(wrapper.find('.book-results').exists()).toBe(false);
    expect(input.element.value).toBe(' las ');
    expect(heard).toEqual(['playScanBeep']);
    await vi.waitFor(() => expect(numbers()).toEqual(['*INV-00020*']));
  });

  it('blanks empty the list at once; an answer to older text is not shown', async () => {
    open();
    await field('label-search').setValue('las');
    await vi.waitFor(() => expect(wrapper.findAll('.book-result')).toHaveLength(2));
    let release;
    answer = () => new Promise((resolve) => (release = () => resolve({ body: { data: [laskar] } })));
    await field('label-search').setValue('lask');
    await vi.waitFor(() => expect(release).toBeTypeOf('function'));
    await field('label-search').setValue('  ');
    expect(wrapper.find('.book-results').exists()).toBe(false);
    release();
    await new Promise((resolve) => setTimeout(resolve, 50));
    await flushPromises();
    expect(wrapper.find('.book-results').exists()).toBe(false);
    expect(service.requests.map((request) => request.path)).toEqual(Array(2).fill('/api/modules/perpustakaan/books'));
  });

  it('a failed search is only logged and the list stays', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    open();
    await field('label-search').setValue('las');
    await vi.waitFor(() => expect(wrapper.findAll('.book-result')).toHaveLength(2));
    answer = () => ({ status: 500, body: { message: 'Rusak' } });
    await field('label-search').setValue('lasx');
    await vi.waitFor(() => expect(logged).toHaveBeenCalledWith('Fetch books error:', expect.anything()));
    expect(wrapper.findAll('.book-result')).toHaveLength(2);
  });

  it('chooses the book of its params at creation and when another arrives', async () => {
    open({ book: laskarRecord, bookId: 1 });
    expect(lines()).toEqual(['Laskar Pelangi', '813', 'HIR', 'l']);
    expect(heard).toEqual(['playScanBeep']);
    await copiesShown(3);
    await wrapper.setProps({ params: { book: arusRecord, bookId: 2 } });
    expect(lines()).toEqual(['Arus Balik', '800', 'TOE', 'a']);
    expect(heard).toEqual(['playScanBeep', 'playScanBeep']);
    await vi.waitFor(() => expect(numbers()).toEqual(['*INV-00020*']));
  });

  it('a chosen title shows one label per copy, each with its own number and symbol, and the same lines', async () => {
    open({ book: laskarRecord, bookId: 1 });
    await copiesShown(3);
    expect(numbers()).toEqual(['*INV-00001*', '*INV-00002*', '*INV-00003*']);
    expect(labels().map((label) => label.get('.label-ddc').text())).toEqual(['813', '813', '813']);
    const sources = labels().map((label) => label.get('.code128-symbol').attributes('src'));
    expect(new Set(sources).size).toBe(3);
    expect(wrapper.findAll('.copy-number').map((chip) => chip.text())).toEqual(['INV-00001', 'INV-00002', 'INV-00003']);
    expect(wrapper.find('.label-form [name=copyCount]').exists()).toBe(false);
    expect(wrapper.find('.sample-note').exists()).toBe(false);
    expect(wrapper.get('.print-labels-button').attributes('disabled')).toBeUndefined();
    expect(service.requests.map((request) => request.path)).toEqual(['/api/modules/perpustakaan/books/1/copies']);
    // One printed page per sticker; the A4 sheet takes fourteen.
    expect(wrapper.findAll('.label-page').map((page) => page.findAll('.spine-label').length)).toEqual([1, 1, 1]);
    await wrapper.get('.paper-sheet').trigger('click');
    expect(wrapper.findAll('.label-page').map((page) => page.findAll('.spine-label').length)).toEqual([3]);
  });

  it.each([
    ['has no copies', () => ({ body: { data: [] } }), 'belum memiliki eksemplar'],
    ['cannot be listed', () => ({ status: 500, body: { message: 'Basis data sibuk.' } }), 'Basis data sibuk.'],
  ])('a title that %s prints nothing and says why', async (_, reply, text) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    copiesAnswer = reply;
    open({ book: laskarRecord, bookId: 1 });
    await vi.waitFor(() => expect(wrapper.get('.copies-note').text()).toContain(text));
    expect(labels()).toHaveLength(0);
    expect(wrapper.get('.print-labels-button').attributes('disabled')).toBeDefined();
  });

  it('a failed list of copies loads again on request', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    copiesAnswer = () => ({ status: 500, body: { message: 'Basis data sibuk.' } });
    open({ book: laskarRecord, bookId: 1 });
    await vi.waitFor(() => expect(wrapper.find('.copies-reload').exists()).toBe(true));
    copiesAnswer = () => ({ body: { data: [copyOf('INV-00001', 11)] } });
    await wrapper.get('.copies-reload').trigger('click');
    await vi.waitFor(() => expect(numbers()).toEqual(['*INV-00001*']));
  });

  it('the copies of a title chosen before another are not shown when they arrive late', async () => {
    let release;
    copiesAnswer = (id) =>
      id === 1
        ? new Promise((resolve) => (release = () => resolve({ body: { data: [copyOf('INV-00001', 11)] } })))
        : { body: { data: [copyOf('INV-00020', 20)] } };
    open({ book: laskarRecord, bookId: 1 });
    await vi.waitFor(() => expect(release).toBeTypeOf('function'));
    await wrapper.setProps({ params: { book: arusRecord, bookId: 2 } });
    await vi.waitFor(() => expect(numbers()).toEqual(['*INV-00020*']));
    release();
    await new Promise((resolve) => setTimeout(resolve, 50));
    await flushPromises();
    expect(numbers()).toEqual(['*INV-00020*']);
  });

  it.each([
    [6, 6],
    [0, 0],
    ['', 0],
    [2.5, 2],
    [70, 50],
  ])('copy count %j shows %i labels', async (value, count) => {
    open();
    await field('copyCount').setValue(value);
    expect(labels()).toHaveLength(count);
  });

  it('shows lines 2 and 3 in their case while keeping what was typed', async () => {
    open();
    await field('authorLine').setValue('abc');
    expect(field('authorLine').classes()).toContain('uppercase');
    expect(labels()[0].get('.label-author').classes()).toContain('uppercase');
    expect(labels()[0].get('.label-author').text()).toBe('abc');
  });

  it('in barcode mode shows the ISBN, converted to EAN-13, and says when there is none', async () => {
    open({ mode: 'barcode', book: arusRecord });
    await copiesShown(1);
    expect(labels()[0].get('.label-isbn').text()).toBe('ISBN 0-306-40615-2');
    expect(labels()[0].find('.ean13-symbol').exists()).toBe(true);
    await wrapper.setProps({ params: { mode: 'barcode', book: laskarRecord } });
    await copiesShown(3);
    expect(labels()[0].get('.label-isbn').text()).toBe('TANPA ISBN');
    expect(labels()[0].find('.ean13-symbol').exists()).toBe(false);
    expect(wrapper.get('.isbn-warning').text()).toContain('tidak memiliki ISBN');
  });

  it('the sample is never printed: the print waits for a chosen title', async () => {
    open();
    const print = vi.spyOn(window, 'print').mockImplementation(() => {});
    expect(wrapper.get('.print-labels-button').attributes('disabled')).toBeDefined();
    window.dispatchEvent(new Event('beforeprint'));
    expect(document.getElementById('label-print-style').textContent).toContain(
      '#printable-spine-label-area { display: none !important; }',
    );
    window.dispatchEvent(new Event('afterprint'));
    expect(print).not.toHaveBeenCalled();
  });

  it('a printout put straight into the body (the member cards) takes the print from the label tab in front', async () => {
    open({ book: laskarRecord, bookId: 1 });
    await copiesShown(3);
    const printout = document.createElement('div');
    printout.className = 'print-only member-card-printout';
    document.body.append(printout);
    try {
      window.dispatchEvent(new Event('beforeprint'));
      expect(document.getElementById('label-print-style')).toBeNull();
    } finally {
      printout.remove();
    }
    window.dispatchEvent(new Event('beforeprint'));
    expect(document.getElementById('label-print-style').textContent).toContain('@page');
    window.dispatchEvent(new Event('afterprint'));
  });

  it('prints with the success tone, the paper style in place, and keeps the form', async () => {
    open({ book: laskarRecord, bookId: 1 });
    await copiesShown(3);
    await wrapper.get('.paper-sheet').trigger('click');
    const print = vi.spyOn(window, 'print').mockImplementation(() => {
      heard.push(`print with ${document.getElementById('label-print-style')?.textContent.match(/size: ([^;]+);/)[1]}`);
    });
    await wrapper.get('.print-labels-button').trigger('click');
    expect(print).toHaveBeenCalledOnce();
    expect(heard).toEqual(['playScanBeep', 'playSuccess', 'print with A4 portrait']);
    window.dispatchEvent(new Event('afterprint'));
    expect(document.getElementById('label-print-style')).toBeNull();
    expect(lines()).toEqual(['Laskar Pelangi', '813', 'HIR', 'l']);
    expect(numbers()).toEqual(['*INV-00001*', '*INV-00002*', '*INV-00003*']);
  });

  it('Ctrl+P prints as the button does; on the sample it only warns', async () => {
    open({}, { attachTo: document.body });
    const print = vi.spyOn(window, 'print').mockImplementation(() => {});
    const ctrlP = () => {
      const event = new KeyboardEvent('keydown', { key: 'p', ctrlKey: true, cancelable: true, bubbles: true });
      window.dispatchEvent(event);
      return event;
    };
    expect(ctrlP().defaultPrevented).toBe(true);
    await vi.waitFor(() =>
      expect(document.querySelector('.swal2-title')?.textContent).toBe('Belum Ada Label untuk Dicetak'),
    );
    expect(print).not.toHaveBeenCalled();
    expect(heard).toEqual(['playWarning']);
    Swal.close();
    await vi.waitFor(() => expect(document.querySelector('.swal2-container')).toBeNull());

    await wrapper.setProps({ params: { book: laskarRecord, bookId: 1 } });
    await copiesShown(3);
    ctrlP();
    await vi.waitFor(() => expect(print).toHaveBeenCalledOnce());
  });

  it('in the desktop host the host prints on the chosen paper, with the label rules in place until it has ended', async () => {
    const calls = [];
    globalThis.kawiraHost = {
      windowLabel: 'main',
      invoke: async (operation, args) => {
        calls.push([operation, args, document.getElementById('label-print-style')?.textContent.includes('50mm 30mm')]);
        return { printed: true };
      },
    };
    try {
      open({ book: laskarRecord, bookId: 1 }, { attachTo: document.body });
      await copiesShown(3);
      await wrapper.get('.print-labels-button').trigger('click');
      await vi.waitFor(() => expect(calls).toHaveLength(1));
      await vi.waitFor(() => expect(document.getElementById('label-print-style')).toBeNull());
      expect(calls).toEqual([
        [
          'print',
          { label: 'main', paper: { widthMm: 50, heightMm: 30, marginsMm: { top: 0, right: 0, bottom: 0, left: 0 } } },
          true,
        ],
      ]);
    } finally {
      delete globalThis.kawiraHost;
    }
  });

  it('a failed host print says so', async () => {
    globalThis.kawiraHost = { windowLabel: 'main', invoke: () => Promise.reject(new Error('Printer tidak tersedia')) };
    try {
      open({ book: laskarRecord, bookId: 1 }, { attachTo: document.body });
      await copiesShown(3);
      await wrapper.get('.print-labels-button').trigger('click');
      await vi.waitFor(() => expect(document.querySelector('.swal2-title')?.textContent).toBe('Gagal Mencetak'));
      expect(document.querySelector('.swal2-html-container').textContent).toBe('Printer tidak tersedia');
      Swal.close();
    } finally {
      delete globalThis.kawiraHost;
    }
  });

  it('a hostile record stays text', async () => {
    const hostile = '<img src=x onerror=alert(1)>';
    copiesAnswer = () => ({ body: { data: [copyOf(hostile, 91)] } });
    open({ book: bookRecord({ id: 1, title: hostile, author: hostile, call_number: hostile }) });
    await copiesShown(1);
    expect(labels()[0].get('.label-number').text()).toBe(`*${hostile}*`);
    expect(wrapper.get('.copy-number').text()).toBe(hostile);
    expect(wrapper.find('img[src="x"]').exists()).toBe(false);
  });
});
