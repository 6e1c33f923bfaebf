import { beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { startServiceDouble } from '../../testing/serviceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import { useScriptedService } from '../../testing/scriptedService.js';
import { cleanUpViewsAfterEach } from '../../testing/viewCleanup.js';
import BooksCatalogTab from './BooksCatalogTab.vue';

// Answers the real service never gives in this order: a search answered after a newer one.

const book = (id, title) => ({ id, title, available_copies: 1, total_copies: 1 });
const listOf = (titles, lastPage = 1) => ({
  body: {
    data: titles.map((title, index) => book(index + 1, title)),
    meta: { total: titles.length, last_page: lastPage },
  },
});

let answers;
let wrapper;

const service = useScriptedService(() =>
  startServiceDouble({
    'GET /api/modules/perpustakaan/books': (req) => answers(new URL(req.url, 'http://x').searchParams),
  }),
);

beforeEach(() => {
  answers = () => listOf(['Laskar Pelangi', 'Bumi Manusia']);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
cleanUpViewsAfterEach();

async function open() {
  ({ wrapper } = mountWithStores(BooksCatalogTab));
  await settle();
}

// The catalogue asks once it is in the document, so the loading row shows only after a render.
async function settle() {
  await flushPromises();
  await vi.waitFor(() => expect(wrapper.find('.table-loading-row').exists()).toBe(false));
  await flushPromises();
}

/** Waits until every answer on its way has reached the page and the view has drawn it. */
async function allAnswered() {
  await window.happyDOM.waitUntilComplete();
  await flushPromises();
}

const titles = () => wrapper.findAll('.book-title').map((title) => title.text());
const listed = () => service.requests.map((r) => Object.fromEntries(r.query));
const searchInput = () => wrapper.get('.search-field input');

describe('the catalogue list', () => {
  it('keeps the rows of the newer search when the older one is answered last', async () => {
    let releaseOld;
    answers = (query) => {
      if (query.get('search') === 'lama') {
        return new Promise((resolve) => (releaseOld = () => resolve(listOf(['Buku Lama', 'Buku Lama Dua']))));
      }
      return query.get('search') === 'baru' ? listOf(['Buku Baru']) : listOf(['Laskar Pelangi']);
    };
    await open();
    await searchInput().setValue('lama');
    await vi.waitFor(() => expect(releaseOld).toBeTypeOf('function'));
    await searchInput().setValue('baru');
    await vi.waitFor(() => expect(titles()).toEqual(['Buku Baru']));

    releaseOld();
    await allAnswered();
    expect(titles()).toEqual(['Buku Baru']);
    expect(wrapper.get('.total-count b').text()).toBe('1');
    expect(listed().map((query) => query.search)).toEqual([undefined, 'lama', 'baru']);
  });

  it('sends one search for a burst of keys, for page 1 with the trimmed text', async () => {
    answers = () => listOf(['Laskar Pelangi'], 3);
    await open();
    await wrapper.get('.pager-next').trigger('click');
    await settle();
    service.requests.length = 0;
    for (const text of ['L', 'La', 'Las ']) await searchInput().setValue(text);
    await vi.waitFor(() => expect(service.requests).toHaveLength(1));
    await settle();
    expect(listed()).toEqual([{ page: '1', per_page: '15', search: 'Las' }]);
    expect(wrapper.get('.pager-position').text()).toBe('Halaman 1 dari 3');
  });

  it('goes back to page 1 when the DDC class changes', async () => {
    answers = () => listOf(['Laskar Pelangi'], 3);
    await open();
    await wrapper.get('.pager-next').trigger('click');
    await settle();
    expect(wrapper.get('.pager-position').text()).toBe('Halaman 2 dari 3');
    await wrapper.get('select[name="ddcFilter"]').setValue('800');
    await settle();
    expect(listed().at(-1)).toEqual({ page: '1', per_page: '15', ddc_class: '800' });
    expect(wrapper.get('.pager-position').text()).toBe('Halaman 1 dari 3');
  });

  it('keeps what it showed when a reload fails, and says so only in the console', async () => {
    await open();
    answers = () => ({ status: 503, body: { message: 'Basis data sedang sibuk.' } });
    await wrapper.get('.refresh-books').trigger('click');
    await settle();
    await vi.waitFor(() => expect(console.error).toHaveBeenCalledWith('Fetch books error:', expect.anything()));
    expect(titles()).toEqual(['Laskar Pelangi', 'Bumi Manusia']);
    expect(wrapper.get('.total-count b').text()).toBe('2');
  });
});
