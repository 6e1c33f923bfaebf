import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { useWorkspaceStore } from '../../stores/workspace.js';
import { startServiceDouble } from '../../testing/serviceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import MembersTab from './MembersTab.vue';
import { useScriptedService } from '../../testing/scriptedService.js';

// Answers the real service never gives: bodies of neither page shape, hostile names, members
// without any number, answers that overtake each other.
const hostileName = '<img src=x onerror=alert(1)>';

const ani = {
  id: 1,
  name: 'Ani Lestari',
  nisn: '0081234228',
  member_code: 'SIS-0001',
  class_name: 'VII A',
  unpaid_fines_total: 15000,
};
const noNumbers = { id: 42, name: hostileName, email: '', active_loans_count: 2 };

let answers;
let history;
let wrapper;
let pinia;

const service = useScriptedService(() =>
  startServiceDouble({
    'GET /api/modules/perpustakaan/members': (req) => answers(new URL(req.url, 'http://x').searchParams),
    'GET /api/modules/perpustakaan/loans': (req) => history(new URL(req.url, 'http://x').searchParams),
  }),
);

beforeEach(() => {
  answers = () => ({ body: { data: [ani, noNumbers], meta: { total: 2, last_page: 1 } } });
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  vi.restoreAllMocks();
});

async function open(params = { type: 'student' }) {
  ({ wrapper, pinia } = mountWithStores(MembersTab, { props: { params } }));
  await settle();
}

async function settle() {
  await vi.waitFor(() => expect(wrapper.find('.table-loading-row').exists()).toBe(false));
  await flushPromises();
}

const rows = () => wrapper.findAll('.member-row');
const listed = () => service.requests.map((r) => Object.fromEntries(r.query));

describe('the member directory', () => {
  it('shows the fallbacks of a member without numbers and a hostile name as text', async () => {
    await open();
    expect(rows()[0].get('.member-identity').text()).toBe('0081234228');
    expect(rows()[0].get('.member-code').text()).toBe('SIS-0001');
    expect(rows()[0].get('.loans-pill').text()).toBe('0 Buku');
    expect(rows()[0].get('.loans-pill').classes()).toContain('bg-slate-100');
    expect(rows()[0].get('.fines-amount').text()).toBe('Rp 15.000');
    expect(rows()[0].get('.fines-amount').classes()).toContain('text-red-600');
    expect(rows()[1].get('.member-identity').text()).toBe('-');
    expect(rows()[1].get('.member-code').text()).toBe('MBR-42');
    expect(rows()[1].get('.member-name').text()).toBe(hostileName);
    expect(rows()[1].get('.loans-pill').classes()).toContain('bg-indigo-100');
    expect(rows()[1].get('.fines-amount').text()).toBe('Rp 0');
    expect(document.querySelectorAll('img[src="x"]')).toHaveLength(0);
  });

  it.each([
    ['a payload that is no list', { data: { members: [ani] } }],
    ['no payload', { message: 'OK' }],
  ])('keeps the rows on %s', async (_, body) => {
    await open();
    answers = () => ({ body });
    await wrapper.get('.refresh-button').trigger('click');
    await settle();
    expect(rows()).toHaveLength(2);
    expect(wrapper.get('.members-total').text()).toBe('2');
  });

  it('a list without meta counts its rows on one page', async () => {
    answers = () => ({ body: { data: [ani] } });
    await open();
    expect(wrapper.get('.members-total').text()).toBe('1');
    expect(wrapper.get('.pager-position').text()).toBe('Halaman 1 dari 1');
  });

  it('sends one search for a burst of keys, with the trimmed text', async () => {
    await open();
    service.requests.length = 0;
    const input = wrapper.get('.member-search input');
    for (const text of ['A', 'An', 'Ani', 'Ani ']) await input.setValue(text);
    await vi.waitFor(() => expect(service.requests).toHaveLength(1), { timeout: 2000 });
    await settle();
    expect(listed()).toEqual([{ page: '1', per_page: '15', type: 'student', search: 'Ani' }]);
  });

  it('an older answer that arrives last does not replace the newer rows', async () => {
    let releaseOld;
    answers = (query) =>
      query.get('search') === 'lama' && !releaseOld
        ? new Promise((resolve) => (releaseOld = () => resolve({ body: { data: [noNumbers] } })))
        : { body: { data: [ani] } };
    await open();
    const input = wrapper.get('.member-search input');
    await input.setValue('lama');
    await vi.waitFor(() => expect(releaseOld).toBeTypeOf('function'), { timeout: 2000 });
    await wrapper.get('.refresh-button').trigger('click');
    await settle();
    releaseOld();
    await vi.waitFor(() => expect(service.requests).toHaveLength(3));
    await flushPromises();
    expect(rows().map((row) => row.get('.member-name').text())).toEqual(['Ani Lestari']);
  });

  it('"Sirkulasi" brings the desk forward and sends the identity at once; without one, no code', async () => {
    await open();
    const workspace = useWorkspaceStore(pinia);
    await rows()[0].get('.circulation-button').trigger('click');
    expect(workspace.activeTabId).toBe('circulation');
    await rows()[1].get('.circulation-button').trigger('click');
    expect(workspace.activeTabId).toBe('circulation');
    // No desk is mounted here, so what was handed over waits in the store.
    expect(workspace.deskHandOvers).toEqual([{ code: '0081234228' }]);
  });
});

describe("a member's borrowing history", () => {
  const loan = (id, extra) => ({
    id,
    book_title: `Buku ${id}`,
    loan_date: '2026-11-02',
    due_date: '2026-11-09',
    ...extra,
  });
  const historyRows = () => wrapper.findAll('.history-row');
  const loansAsked = () =>
    service.requests
      .filter((r) => r.path === '/api/modules/perpustakaan/loans')
      .map((r) => Object.fromEntries(r.query));

  it('lists the loans ten a page with their dates, state and fine', async () => {
    history = (query) =>
      query.get('page') === '1'
        ? {
            body: {
              data: [
                loan(1, { status: 'returned', return_date: '2026-11-12', days_late: 3, fine_amount: 1500 }),
                loan(2, { status: 'borrowed', days_late: 40, fine_accrued: 20000 }),
              ],
              meta: { total: 12, last_page: 2 },
            },
          }
        : {
            body: {
              data: [loan(11, { status: 'returned', return_date: '2026-11-05' })],
              meta: { total: 12, last_page: 2 },
            },
          };
    await open();
    await rows()[0].get('.history-button').trigger('click');
    await vi.waitFor(() => expect(historyRows()).toHaveLength(2));
    expect(wrapper.get('.history-member').text()).toBe('Ani Lestari');
    expect(wrapper.get('.history-total').text()).toBe('12');
    expect(historyRows().map((row) => row.get('.history-status').text())).toEqual([
      'Dikembalikan (terlambat)',
      'Terlambat',
    ]);
    expect(historyRows()[0].text()).toContain('12 Nov 2026');
    expect(historyRows()[0].text()).toContain('Rp 1.500');
    expect(historyRows()[1].text()).toContain('Rp 20.000');
    await wrapper.get('.member-history .pager-next').trigger('click');
    await vi.waitFor(() => expect(historyRows()).toHaveLength(1));
    expect(loansAsked()).toEqual([
      { member_id: '1', page: '1', per_page: '10' },
      { member_id: '1', page: '2', per_page: '10' },
    ]);
    await wrapper.get('.close-history').trigger('click');
    expect(wrapper.find('.member-history').exists()).toBe(false);
  });
});
