import { beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { startServiceDouble } from '../../testing/serviceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import { useWorkspaceStore } from '../../stores/workspace.js';
import RequestsTab from './RequestsTab.vue';
import { useScriptedService } from '../../testing/scriptedService.js';
import { muteTones } from '../../testing/muteTones.js';
import { cleanUpViewsAfterEach } from '../../testing/viewCleanup.js';

// Answers the real service never gives: refusals of a pending request, unknown statuses,
// bodies of neither page shape, hostile names and notes, a queue that cannot be read.
const hostileName = '<img src=x onerror=alert(1)>';
const hostileNote = '"><b>x</b>';

const pending = (id, extra = {}) => ({
  id,
  status: 'pending',
  borrower_name: `Pemohon ${id}`,
  book: { title: `Buku ${id}` },
  ...extra,
});

let answers;
let wrapper;
let tones;

const service = useScriptedService(() => {
  const route = (name) => (req, body) => answers[name](body, req);
  return startServiceDouble({
    'GET /api/modules/perpustakaan/requests': route('list'),
    'PATCH /api/modules/perpustakaan/requests/1/status': route('decide'),
    'PATCH /api/modules/perpustakaan/requests/2/status': route('decide'),
  });
});

beforeEach(() => {
  answers = {
    list: () => ({ body: { data: [pending(1), pending(2)], meta: { total: 2, last_page: 1 } } }),
    decide: () => ({ body: { data: {} } }),
  };
  tones = muteTones(['playSuccess', 'playError']);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
cleanUpViewsAfterEach();

async function open() {
  ({ wrapper } = mountWithStores(RequestsTab));
  await vi.waitFor(() => expect(wrapper.find('.table-loading-row').exists()).toBe(false));
  await flushPromises();
}

const rows = () => wrapper.findAll('.request-row');
const counters = () => ['pending', 'approved', 'rejected'].map((key) => wrapper.get(`.counter-${key} b`).text());
const dialogTitle = () => document.querySelector('.swal2-title')?.textContent;
const dialogText = () => document.querySelector('.swal2-html-container')?.textContent;

describe('a row', () => {
  it('shows when, who, which book and the note, each under the name the service sends it by', async () => {
    answers.list = () => ({
      body: {
        data: [
          {
            id: 1,
            status: 'pending',
            created_at: '2025-03-05T07:30:00Z',
            member_name: 'Ani Lestari',
            borrower_type: 'student',
            book_title: 'Laskar Pelangi',
            notes: 'Untuk tugas',
          },
        ],
        meta: { total: 1, last_page: 1 },
      },
    });
    await open();
    const row = rows()[0];
    const cells = row.findAll('td').map((cell) => cell.text());
    expect(cells[0]).toBe('05 Mar 2025, 14.30');
    expect([row.get('.requester-name').text(), cells[1]]).toEqual(['Ani Lestari', 'Ani LestariSiswa']);
    expect([row.get('.request-title').text(), cells[2]]).toEqual(['Laskar Pelangi', 'Laskar Pelangi-']);
    expect(cells[3]).toBe('Untuk tugas');
  });
});

describe('a status change', () => {
  it('that the service refuses shows "Gagal Update Status" with its message and leaves the record as it was', async () => {
    answers.decide = () => ({ status: 409, body: { message: 'Reservasi sudah diputuskan.' } });
    await open();
    await rows()[0].get('.approve-button').trigger('click');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Gagal Update Status'));
    expect(dialogText()).toBe('Reservasi sudah diputuskan.');
    expect(document.querySelector('.swal2-icon-error')).not.toBeNull();
    await flushPromises();
    expect(rows()[0].get('.status-pill').text()).toBe('Menunggu');
    expect(rows()[0].get('.approve-button').attributes('disabled')).toBeUndefined();
    expect(rows()[0].get('.reject-button').attributes('disabled')).toBeUndefined();
    expect(counters()).toEqual(['2', '0', '0']);
    expect(tones.playError).toHaveBeenCalledTimes(1);
    expect(tones.playSuccess).not.toHaveBeenCalled();
  });

  it('runs for several records at once, each disabled only while its own change runs', async () => {
    const release = [];
    answers.decide = () => new Promise((resolve) => release.push(() => resolve({ body: { data: {} } })));
    await open();
    await rows()[0].get('.approve-button').trigger('click');
    await rows()[1].get('.reject-button').trigger('click');
    await vi.waitFor(() => expect(release).toHaveLength(2));
    expect(rows()[0].get('.approve-button').attributes('disabled')).toBeDefined();
    expect(rows()[0].find('.approve-button .fa-spin').exists()).toBe(true);
    expect(rows()[1].get('.reject-button').attributes('disabled')).toBeDefined();

    release[1]();
    await vi.waitFor(() => expect(rows()[1].get('.status-pill').text()).toBe('Ditolak'));
    expect(rows()[0].get('.approve-button').attributes('disabled')).toBeDefined();
    expect(counters()).toEqual(['1', '0', '1']);

    release[0]();
    await vi.waitFor(() => expect(rows()[0].get('.status-pill').text()).toBe('Disetujui'));
    expect(rows()[0].text()).toContain('Proses Pinjam');
    expect(counters()).toEqual(['0', '1', '1']);
    expect(service.requests.filter((r) => r.method === 'PATCH').map((r) => [r.path, r.body])).toEqual([
      ['/api/modules/perpustakaan/requests/1/status', { status: 'approved' }],
      ['/api/modules/perpustakaan/requests/2/status', { status: 'rejected' }],
    ]);
  });
});

describe('the list', () => {
  it('shows a status outside the table as its code in a plain pill, with no action', async () => {
    answers.list = () => ({ body: { data: [pending(1, { status: 'on_hold' })] } });
    await open();
    const pill = rows()[0].get('.status-pill');
    expect(pill.text()).toBe('on_hold');
    expect(pill.classes()).toContain('border');
    expect(rows()[0].get('.no-action').text()).toBe('—');
    expect(rows()[0].find('button').exists()).toBe(false);
  });

  it.each([
    ['a payload that is no list', { data: { items: [pending(1)] } }],
    ['no payload at all', { message: 'OK' }],
  ])('takes %s as an empty queue, without the pager', async (_, body) => {
    answers.list = () => ({ body });
    await open();
    expect(rows()).toHaveLength(0);
    expect(wrapper.get('.table-empty-row').text()).toContain('Tidak ada antrean reservasi buku');
    expect(wrapper.get('.table-empty-row').text()).toContain('aplikasi mobile 127.0.0.1');
    expect(wrapper.find('.pager-footer').exists()).toBe(false);
  });

  it('that cannot be read says so with the service message and offers a reload, instead of an empty queue', async () => {
    answers.list = () => ({ status: 503, body: { message: 'Basis data sedang sibuk.' } });
    await open();
    expect(wrapper.find('.table-empty-row').exists()).toBe(false);
    expect(wrapper.get('.table-failure-row').text()).toContain(
      'Gagal memuat antrean reservasi: Basis data sedang sibuk.',
    );
    expect(wrapper.find('.pager-footer').exists()).toBe(false);
    expect(console.error).toHaveBeenCalledWith('Fetch requests error:', expect.anything());

    answers.list = () => ({ body: { data: [] } });
    await wrapper.get('.retry-button').trigger('click');
    await vi.waitFor(() => expect(wrapper.find('.table-empty-row').exists()).toBe(true));
    expect(wrapper.find('.table-failure-row').exists()).toBe(false);
  });

  it.each([
    ['its rows', { body: { data: [pending(1), pending(2)] } }],
    ['its failure', { status: 503, body: { message: 'Basis data sedang sibuk.' } }],
  ])('keeps the rows of the newer filter when the older one is answered last with %s', async (_, oldAnswer) => {
    let releaseOld;
    answers.list = (body, req) => {
      const status = new URL(req.url, 'http://x').searchParams.get('status');
      if (status === 'pending') return new Promise((resolve) => (releaseOld = () => resolve(oldAnswer)));
      return { body: { data: [pending(3, { status: 'approved' })], meta: { total: 1, last_page: 1 } } };
    };
    await open();
    await wrapper.get('select[name="statusFilter"]').setValue('pending');
    await vi.waitFor(() => expect(releaseOld).toBeTypeOf('function'));
    await wrapper.get('select[name="statusFilter"]').setValue('approved');
    await vi.waitFor(() => expect(wrapper.find('.table-loading-row').exists()).toBe(false));
    await flushPromises();
    expect(rows().map((row) => row.get('.status-pill').text())).toEqual(['Disetujui']);

    releaseOld();
    await window.happyDOM.waitUntilComplete();
    await flushPromises();
    expect(rows().map((row) => row.get('.status-pill').text())).toEqual(['Disetujui']);
    expect(wrapper.find('.table-failure-row').exists()).toBe(false);
    expect(counters()).toEqual(['0', '1', '0']);
    expect(console.error).not.toHaveBeenCalledWith('Fetch requests error:', expect.anything());
  });

  it('reads the nested page shape and counts only the page on screen', async () => {
    answers.list = (body, req) => {
      const page = Number(new URL(req.url, 'http://x').searchParams.get('page'));
      const count = page === 1 ? 15 : 5;
      return {
        body: { data: { data: Array.from({ length: count }, (_, i) => pending(100 + i)), total: 20, last_page: 2 } },
      };
    };
    await open();
    expect(counters()).toEqual(['15', '0', '0']);
    expect(wrapper.get('.requests-total').text()).toBe('20');
    await wrapper.get('.pager-next').trigger('click');
    await vi.waitFor(() => expect(rows()).toHaveLength(5));
    expect(counters()).toEqual(['5', '0', '0']);
    expect(wrapper.get('.pager-position').text()).toBe('Halaman 2 dari 2');
  });

  it('shows hostile names, titles and notes as text, also in the notice', async () => {
    answers.list = () => ({
      body: { data: [pending(1, { borrower_name: hostileName, book: { title: hostileNote }, notes: hostileNote })] },
    });
    await open();
    expect(rows()[0].get('.requester-name').text()).toBe(hostileName);
    expect(rows()[0].get('.request-title').text()).toBe(hostileNote);
    expect(rows()[0].get('.request-notes').text()).toBe(hostileNote);
    await rows()[0].get('.approve-button').trigger('click');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Reservasi Disetujui'));
    expect(dialogText()).toBe(`Reservasi buku "${hostileNote}" telah disetujui.`);
    expect(document.querySelectorAll('img[src="x"]')).toHaveLength(0);
    expect([...document.querySelectorAll('b')].filter((b) => b.textContent === 'x')).toHaveLength(0);
  });
});

describe('"Proses Pinjam"', () => {
  const approved = {
    id: 1,
    status: 'approved',
    borrower_name: 'Budi Santoso',
    borrower_identifier: '0099',
    book: { id: 303, title: 'Tiga', call_number: '297 RAH s' },
  };

  it.each([
    [
      'hands the card code and the title to the desk at once',
      approved,
      [{ memberCode: '0099', titleId: 303, title: 'Tiga', callNumber: '297 RAH s' }],
    ],
    ['only brings the desk forward for a request without a card code', { ...approved, borrower_identifier: '' }, []],
  ])('%s', async (_, request, expected) => {
    answers.list = () => ({ body: { data: [request], meta: { total: 1, last_page: 1 } } });
    await open();
    const workspace = useWorkspaceStore();
    await rows()[0].get('.lend-button').trigger('click');
    expect(workspace.activeTabId).toBe('circulation');
    // No desk is mounted here, so what was handed over waits in the store.
    expect(workspace.deskHandOvers).toEqual(expected);
  });
});
