import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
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

let answer;
let wrapper;
let heard;

const service = useScriptedService(() => startServiceDouble({ 'GET /api/modules/perpustakaan/books': () => answer() }));

beforeEach(() => {
  answer = () => ({ body: { data: [laskar, arus], meta: { total: 2, last_page: 1 } } });
  heard = [];
  for (const name of ['playScanBeep', 'playSuccess'])
    vi.spyOn(AudioFeedback, name).mockImplementation(() => heard.push(name));
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  vi.restoreAllMocks();
});

function open(params = {}) {
  ({ wrapper } = mountWithStores(BookLabelPrintTab, { props: { params } }));
  return wrapper;
}

const field = (name) => wrapper.get(`.label-form [name=${name}]`);
const lines = () =>
  ['labelTitle', 'ddcLine', 'authorLine', 'titleLine', 'barcodeLine'].map((name) => field(name).element.value);
const labels = () => wrapper.findAll('.spine-label');

describe('the label tab', () => {
  it('starts with the sample label, two copies and the default school', () => {
    open();
    expect(lines()).toEqual(['Laskar Pelangi', '813', 'HIR', 'l', '*BK-240101*']);
    expect(labels()).toHaveLength(2);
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
    expect(lines()).toEqual(['Arus Balik', '800', 'TOE', 'a', '*BK-00002*']);
    expect(wrapper.find('.book-results').exists()).toBe(false);
    expect(input.element.value).toBe(' las ');
    expect(heard).toEqual(['playScanBeep']);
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
    expect(service.requests).toHaveLength(2);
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
    open({ book: laskar, bookId: 1 });
    expect(lines()).toEqual(['Laskar Pelangi', '813', 'HIR', 'l', '*813 HIR l*']);
    expect(heard).toEqual(['playScanBeep']);
    await wrapper.setProps({ params: { book: arus, bookId: 2 } });
    expect(lines()).toEqual(['Arus Balik', '800', 'TOE', 'a', '*BK-00002*']);
    expect(heard).toEqual(['playScanBeep', 'playScanBeep']);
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
    open({ mode: 'barcode', book: arus });
    expect(labels()[0].get('.label-isbn').text()).toBe('ISBN 0-306-40615-2');
    expect(labels()[0].find('.ean13-symbol').exists()).toBe(true);
    await wrapper.setProps({ params: { mode: 'barcode', book: laskar } });
    expect(labels()[0].get('.label-isbn').text()).toBe('TANPA ISBN');
    expect(labels()[0].find('.ean13-symbol').exists()).toBe(false);
    expect(wrapper.get('.isbn-warning').text()).toContain('tidak memiliki ISBN');
  });

  it('prints with the success tone, the paper style in place, and keeps the form', async () => {
    open();
    await wrapper.get('.paper-sheet').trigger('click');
    const print = vi.spyOn(window, 'print').mockImplementation(() => {
      heard.push(`print with ${document.getElementById('label-print-style')?.textContent.match(/size: ([^;]+);/)[1]}`);
    });
    await wrapper.get('.print-labels-button').trigger('click');
    expect(print).toHaveBeenCalledOnce();
    expect(heard).toEqual(['playSuccess', 'print with A4 portrait']);
    window.dispatchEvent(new Event('afterprint'));
    expect(document.getElementById('label-print-style')).toBeNull();
    expect(lines()).toEqual(['Laskar Pelangi', '813', 'HIR', 'l', '*BK-240101*']);
  });

  it('a hostile record stays text', async () => {
    const hostile = '<img src=x onerror=alert(1)>';
    open({ book: { id: 9, title: hostile, author: hostile, call_number: hostile } });
    expect(labels()[0].get('.label-number').text()).toBe(`*${hostile}*`);
    expect(wrapper.find('img[src="x"]').exists()).toBe(false);
  });
});
