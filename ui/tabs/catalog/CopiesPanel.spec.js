import { beforeEach, describe, expect, it, vi } from 'vitest';
import { startServiceDouble } from '../../testing/serviceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import { useScriptedService } from '../../testing/scriptedService.js';
import { muteTones } from '../../testing/muteTones.js';
import { cleanUpViewsAfterEach } from '../../testing/viewCleanup.js';
import CopiesPanel from './CopiesPanel.vue';

const COPIES = '/api/modules/perpustakaan/books/5/copies';
const book = { id: 5, title: 'Laskar Pelangi', callNumber: '813 HIR l' };

const lentCopy = {
  id: 11,
  barcode: 'INV-000011',
  status: 'borrowed',
  borrower_name: 'Ani',
  borrower_class: 'VII A',
  due_date: '2025-03-08',
  loans: [
    {
      id: 3,
      member_name: 'Ani',
      member_class: 'VII A',
      loan_date: '2025-03-01',
      due_date: '2025-03-08',
      status: 'borrowed',
    },
    {
      id: 2,
      member_name: 'Budi',
      member_class: 'VII B',
      loan_date: '2025-02-01',
      due_date: '2025-02-08',
      return_date: '2025-02-06',
      status: 'returned',
      condition: 'good',
    },
  ],
};
const shelfCopy = { id: 12, barcode: 'INV-000012', status: 'available', loans: [] };

let copies;
let addAnswer;
const service = useScriptedService(() =>
  startServiceDouble({
    [`GET ${COPIES}`]: () => ({ body: { data: copies } }),
    [`PATCH ${COPIES}/12/status`]: (req, body) => {
      copies = [lentCopy, { ...shelfCopy, status: body.status }];
      return { body: { data: { copy: copies[1], charge: 0 }, message: 'Eksemplar INV-000012 dicatat rusak.' } };
    },
    [`POST ${COPIES}`]: (req, body) => addAnswer(body),
  }),
);

beforeEach(() => {
  copies = [lentCopy, shelfCopy];
  addAnswer = (body) => ({
    status: 201,
    body: { data: { copies: [{ id: 13, barcode: 'INV-000013', status: 'available' }] }, message: `${body.count}` },
  });
  muteTones(['playSuccess', 'playError', 'playWarning']);
});
cleanUpViewsAfterEach();

async function openPanel() {
  const { wrapper } = mountWithStores(CopiesPanel, { props: { book } });
  await vi.waitFor(() => expect(wrapper.findAll('.copy-row')).toHaveLength(copies.length));
  return wrapper;
}

const rowTexts = (wrapper) =>
  wrapper.findAll('.copy-row').map((row) => [row.get('.copy-barcode').text(), row.get('.copy-status').text()]);
const dialogTitle = () => document.querySelector('.swal2-title')?.textContent;

describe('the copies view', () => {
  it('shows each copy, where it is and its history; a lent copy offers only "lost"', async () => {
    const wrapper = await openPanel();
    expect(wrapper.get('.copies-title').text()).toBe('Laskar Pelangi · 813 HIR l');
    expect(rowTexts(wrapper)).toEqual([
      ['INV-000011', 'Dipinjam'],
      ['INV-000012', 'Di rak'],
    ]);
    expect(wrapper.findAll('.copy-holder')[0].text()).toBe('Ani (VII A) s.d. 08 Mar 2025');
    expect(
      wrapper
        .findAll('.copy-row')[0]
        .findAll('.copy-action')
        .map((button) => button.text()),
    ).toEqual(['Tandai Hilang']);
    await wrapper.findAll('.copy-history-toggle')[0].trigger('click');
    expect(wrapper.findAll('.copy-history-line').map((line) => line.text())).toEqual([
      'Ani (VII A) · 01 Mar 2025 – belum kembali, jatuh tempo 08 Mar 2025',
      'Budi (VII B) · 01 Feb 2025 – 06 Feb 2025',
    ]);
  });

  it('marks a copy on the shelf damaged and shows it as the service answers', async () => {
    const wrapper = await openPanel();
    await wrapper.find('.copy-row[data-barcode="INV-000012"] .copy-action[data-status="damaged"]').trigger('click');
    await vi.waitFor(() => expect(rowTexts(wrapper)[1]).toEqual(['INV-000012', 'Rusak']));
    expect(service.requests.find((request) => request.method === 'PATCH').body).toEqual({ status: 'damaged' });
    expect(document.querySelector('.swal2-html-container').textContent).toBe('Eksemplar INV-000012 dicatat rusak.');
    expect(wrapper.emitted('changed')).toHaveLength(1);
  });

  it('adds copies under one key, sent again with the same key after a failure', async () => {
    const wrapper = await openPanel();
    addAnswer = () => ({ status: 503, body: { message: 'Layanan sedang sibuk.' } });
    await wrapper.get('input[name="add-count"]').setValue('2');
    await wrapper.get('.add-copies').trigger('click');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Gagal Menambah Eksemplar'));
    document.querySelector('.swal2-confirm').click();
    addAnswer = (body) => ({ status: 201, body: { data: { copies: [] }, message: `${body.count}` } });
    await wrapper.get('.add-copies').trigger('click');
    await vi.waitFor(() => expect(wrapper.emitted('changed')).toHaveLength(1));
    const adds = service.requests.filter((request) => request.method === 'POST').map((request) => request.body);
    expect(adds).toHaveLength(2);
    expect(adds[0].count).toBe(2);
    expect(adds[1]).toEqual(adds[0]);
    expect(adds[0].request_key).toMatch(/^[0-9a-f]{32}$/);
  });
});
