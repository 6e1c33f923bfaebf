import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { effectScope } from 'vue';
import { fetchBookPage } from '../api/books.js';
import { startServiceDouble } from '../testing/serviceDouble.js';
import { useScriptedService } from '../testing/scriptedService.js';
import { usePagedList } from './pagedList.js';

// The list is read from a loopback service whose answers the test releases one by one, in the
// order each case names, so answers can overtake each other as they do on a slow network.

const book = (title) => ({ id: title, title });
const page = (...titles) => ({ body: { data: titles.map(book), meta: { total: titles.length, last_page: 3 } } });

let held;
let answerFor;

useScriptedService(() =>
  startServiceDouble({
    'GET /api/modules/perpustakaan/books': (req) => {
      const query = new URL(req.url, 'http://x').searchParams;
      return new Promise((resolve) => held.push({ query, release: () => resolve(answerFor(query)) }));
    },
  }),
);

let scope;
let sent;
let settled;

beforeEach(() => {
  held = [];
  sent = [];
  settled = 0;
  answerFor = (query) => page(['Buku', query.get('search'), query.get('page')].filter(Boolean).join(' '));
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
// Every request a case sent is answered before the next case starts, so none reaches another.
afterEach(async () => {
  vi.useRealTimers();
  scope?.stop();
  await vi.waitFor(() => expect(held).toHaveLength(sent.length));
  for (const { release } of held) release();
  await vi.waitFor(() => expect(settled).toBe(sent.length));
  vi.restoreAllMocks();
});

function openList(options = {}) {
  scope = effectScope();
  return scope.run(() =>
    usePagedList(
      (params) => {
        sent.push(params);
        return fetchBookPage(params).finally(() => settled++);
      },
      {
        query: ({ page: number, searchText }) => ({ page: number, search: searchText.trim() || undefined }),
        searchDelay: 350,
        failureLog: 'Fetch books error:',
        failureFallback: 'Daftar tidak dapat dimuat.',
        ...options,
      },
    ),
  );
}

/** Starts a load of `search` and waits until the service holds its request. */
async function startLoad(list, search) {
  list.searchText.value = search;
  const before = held.length;
  list.load(1);
  await vi.waitFor(() => expect(held).toHaveLength(before + 1));
  return held[before];
}

const titles = (list) => list.rows.value.map((row) => row.title);

/** Waits until `count` requests have had their answer or failure, and the list has taken it. */
async function answered(count) {
  await vi.waitFor(() => expect(settled).toBe(count));
  await new Promise((resolve) => setTimeout(resolve, 0));
}

describe('answers that overtake each other', () => {
  it.each([
    ['the older answer arrives last', [1, 0]],
    ['the answers arrive in order', [0, 1]],
  ])('only the newest search fills the list when %s', async (_, order) => {
    const list = openList();
    const requests = [await startLoad(list, 'lama'), await startLoad(list, 'baru')];
    for (const [step, index] of order.entries()) {
      requests[index].release();
      await answered(step + 1);
    }
    expect(titles(list)).toEqual(['Buku baru 1']);
    expect(list.isLoading.value).toBe(false);
  });

  it('keeps the newest rows and shows no failure when an older request fails after it', async () => {
    const list = openList();
    const older = await startLoad(list, 'lama');
    const newer = await startLoad(list, 'baru');
    answerFor = (query) =>
      query.get('search') === 'lama' ? { status: 503, body: { message: 'Basis data sedang sibuk.' } } : page('Baru');
    newer.release();
    await answered(1);
    older.release();
    await answered(2);
    expect(titles(list)).toEqual(['Baru']);
    expect(list.failure.value).toBe('');
    expect(console.error).not.toHaveBeenCalledWith('Fetch books error:', expect.anything());
  });

  it('stays loading while the newest request is out, whatever older ones do', async () => {
    const list = openList();
    const older = await startLoad(list, 'lama');
    const newer = await startLoad(list, 'baru');
    older.release();
    await answered(1);
    expect(list.isLoading.value).toBe(true);
    expect(titles(list)).toEqual([]);
    newer.release();
    await answered(2);
    expect(list.isLoading.value).toBe(false);
    expect(titles(list)).toEqual(['Buku baru 1']);
  });
});

describe('a failed load', () => {
  it.each([
    [
      'keeps the rows',
      {},
      ['Buku 1'],
      'Basis data sedang sibuk.',
      { status: 503, body: { message: 'Basis data sedang sibuk.' } },
    ],
    [
      'empties the list when the view asks for it',
      { clearRowsOnFailure: true },
      [],
      'Basis data sedang sibuk.',
      { status: 503, body: { message: 'Basis data sedang sibuk.' } },
    ],
    [
      'says what the HTTP client says without a service message',
      {},
      ['Buku 1'],
      'Request failed with status code 500',
      { status: 500, body: {} },
    ],
  ])('%s, logs it with the view prefix and says why', async (_, options, rowsAfter, text, failing) => {
    const list = openList(options);
    (await startLoad(list, '')).release();
    await vi.waitFor(() => expect(titles(list)).toEqual(['Buku 1']));
    answerFor = () => failing;
    (await startLoad(list, '')).release();
    await vi.waitFor(() => expect(list.failure.value).toBe(text));
    expect(list.isLoading.value).toBe(false);
    expect(titles(list)).toEqual(rowsAfter);
    expect(console.error).toHaveBeenCalledWith('Fetch books error:', expect.anything());

    answerFor = () => page('Lagi');
    (await startLoad(list, '')).release();
    await vi.waitFor(() => expect(titles(list)).toEqual(['Lagi']));
    expect(list.failure.value).toBe('');
  });

  it('keeps the rows and totals on an answer of neither list shape', async () => {
    const list = openList();
    (await startLoad(list, '')).release();
    await vi.waitFor(() => expect(titles(list)).toEqual(['Buku 1']));
    answerFor = () => ({ body: { data: { items: [book('X')] } } });
    (await startLoad(list, '')).release();
    await vi.waitFor(() => expect(list.isLoading.value).toBe(false));
    expect(titles(list)).toEqual(['Buku 1']);
    expect([list.total.value, list.lastPage.value]).toEqual([1, 3]);
  });
});

describe('pages', () => {
  it('asks for the page it is given, shows it at once and reads both page shapes', async () => {
    const list = openList();
    list.load(2);
    expect(list.page.value).toBe(2);
    await vi.waitFor(() => expect(held).toHaveLength(1));
    held[0].release();
    await vi.waitFor(() => expect(titles(list)).toEqual(['Buku 2']));
    expect([list.total.value, list.lastPage.value]).toEqual([1, 3]);

    answerFor = () => ({ body: { data: { data: [book('A'), book('B')], total: 17, last_page: 2 } } });
    list.load(3);
    await vi.waitFor(() => expect(held).toHaveLength(2));
    held[1].release();
    await vi.waitFor(() => expect(titles(list)).toEqual(['A', 'B']));
    expect([list.page.value, list.total.value, list.lastPage.value]).toEqual([3, 17, 2]);
    expect(sent.map((params) => params.page)).toEqual([2, 3]);
  });

  it('reloads the page on screen when given none', async () => {
    const list = openList();
    list.load(2);
    list.load();
    expect(sent.map((params) => params.page)).toEqual([2, 2]);
  });
});

describe('a list that shrinks under the operator', () => {
  const shrinking = { pageFollowsAnswer: true, emptyPageStepsBack: true };

  it('keeps the page of the rows on screen until the asked page arrives, also when it fails', async () => {
    const list = openList(shrinking);
    list.load(2);
    await vi.waitFor(() => expect(held).toHaveLength(1));
    expect(list.page.value).toBe(1);
    held[0].release();
    await answered(1);
    expect([list.page.value, ...titles(list)]).toEqual([2, 'Buku 2']);

    answerFor = () => ({ status: 503, body: { message: 'Basis data sedang sibuk.' } });
    list.load(3);
    await vi.waitFor(() => expect(held).toHaveLength(2));
    held[1].release();
    await answered(2);
    expect([list.page.value, ...titles(list)]).toEqual([2, 'Buku 2']);
    expect(list.failure.value).toBe('Basis data sedang sibuk.');
    list.load();
    expect(sent.at(-1).page).toBe(2);
  });

  it.each([
    ['steps back from an emptied page to the one before it', shrinking, 3, [3, 2], 2, ['Buku 2']],
    ['shows an empty first page as it is', shrinking, 1, [1], 1, []],
    ['shows an emptied page when the list does not step back', {}, 3, [3], 3, []],
  ])('%s', async (_, options, asked, pagesSent, pageShown, rowsShown) => {
    answerFor = (query) => (query.get('page') === String(asked) ? page() : page(`Buku ${query.get('page')}`));
    const list = openList(options);
    list.load(asked);
    for (const [step] of pagesSent.entries()) {
      await vi.waitFor(() => expect(held).toHaveLength(step + 1));
      held[step].release();
      await answered(step + 1);
    }
    expect(sent.map((params) => params.page)).toEqual(pagesSent);
    expect(list.page.value).toBe(pageShown);
    expect(titles(list)).toEqual(rowsShown);
    expect(list.isLoading.value).toBe(false);
  });
});

describe('a pick list that follows its field', () => {
  it.each([
    ['a blank text empties it at once and drops the answer on its way', '  ', [], []],
    [
      'an answer to text since changed is dropped before the next search leaves',
      'lasx',
      ['Buku las 1'],
      ['Buku las 1'],
    ],
  ])('%s', async (_, typed, rowsAtOnce, rowsAfter) => {
    const list = openList({ matchesFieldText: true });
    (await startLoad(list, 'las')).release();
    await answered(1);
    const older = await startLoad(list, 'lask');
    list.typeSearch(typed);
    expect(titles(list)).toEqual(rowsAtOnce);
    older.release();
    await answered(2);
    expect(titles(list)).toEqual(rowsAfter);
    expect(list.searchText.value).toBe(typed);
  });

  it('asks nothing for a blank text', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const list = openList({ matchesFieldText: true });
    list.typeSearch('las');
    list.typeSearch(' ');
    vi.advanceTimersByTime(1000);
    expect(sent).toEqual([]);
    expect(list.isLoading.value).toBe(false);
  });
});

describe('the search pause', () => {
  it('sends one search for page 1 once the typing pauses, with the last text', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const list = openList();
    list.load(3);
    for (const text of ['A', 'An', 'Ani ']) {
      list.typeSearch(text);
      vi.advanceTimersByTime(349);
    }
    expect(sent).toEqual([{ page: 3 }]);
    expect(list.searchText.value).toBe('Ani ');
    vi.advanceTimersByTime(1);
    expect(sent).toEqual([{ page: 3 }, { page: 1, search: 'Ani' }]);
    expect(list.page.value).toBe(1);
  });

  it('keeps the pause of each list', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const list = openList({ searchDelay: 300 });
    list.typeSearch('x');
    vi.advanceTimersByTime(299);
    expect(sent).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(sent).toEqual([{ page: 1, search: 'x' }]);
  });

  it('sends nothing once the view that waited has ended', () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const list = openList();
    list.typeSearch('x');
    scope.stop();
    vi.advanceTimersByTime(1000);
    expect(sent).toEqual([]);
  });
});
