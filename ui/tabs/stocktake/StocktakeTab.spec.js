import { beforeEach, describe, expect, it, vi } from 'vitest';
import { startServiceDouble } from '../../testing/serviceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import { useScriptedService } from '../../testing/scriptedService.js';
import { muteTones } from '../../testing/muteTones.js';
import { cleanUpViewsAfterEach } from '../../testing/viewCleanup.js';
import { useWorkspaceStore } from '../../stores/workspace.js';
import { tabRecord } from '../tabRecords.js';
import StocktakeTab from './StocktakeTab.vue';

const STOCKTAKES = '/api/modules/perpustakaan/stocktakes';

const session = (fields) => ({
  id: 7,
  scope: 'class',
  scope_value: '800',
  scope_label: 'Kelas DDC 800',
  status: 'open',
  started_at: '2025-03-01T08:00:00Z',
  finished_at: null,
  expected_copies: 4,
  seen_copies: 0,
  scanned_copies: 0,
  ...fields,
});
const copy = (barcode, fields = {}) => ({
  copy_id: Number(barcode.slice(4)),
  barcode,
  title: `Judul ${barcode}`,
  call_number: '813 HIR l',
  ddc_class: '800',
  shelf_location: '',
  status: 'available',
  borrower_name: null,
  borrower_class: null,
  due_date: null,
  out_of_place: false,
  found: false,
  ...fields,
});

let openSessions;
let seen;
const service = useScriptedService(() =>
  startServiceDouble({
    [`GET ${STOCKTAKES}/scopes`]: () => ({
      body: {
        data: [
          { scope: 'class', scope_value: '800', label: 'Kelas DDC 800', name: 'Kesusastraan', copies_on_shelf: 4 },
          { scope: 'shelf', scope_value: 'Rak A-01', label: 'Rak A-01', name: '', copies_on_shelf: 2 },
        ],
      },
    }),
    [`GET ${STOCKTAKES}`]: () => ({ body: { data: openSessions } }),
    [`POST ${STOCKTAKES}`]: () => ({ status: 201, body: { data: session({}) } }),
    [`POST ${STOCKTAKES}/7/scans`]: (req, body) => {
      if (body.code === 'BK-1') return { status: 404, body: { message: 'Kode BK-1 bukan nomor inventaris.' } };
      const repeat = seen.has(body.code);
      seen.add(body.code);
      const scanned = copy(body.code, body.code === 'INV-000009' ? { ddc_class: '500', out_of_place: true } : {});
      const counts = session({ seen_copies: [...seen].filter((c) => c !== 'INV-000009').length });
      return {
        status: repeat ? 200 : 201,
        body: {
          data: { copy: scanned, stocktake: counts },
          ...(repeat ? { repeat: true, message: `Eksemplar ${body.code} sudah dipindai dalam sesi ini.` } : {}),
        },
      };
    },
    [`POST ${STOCKTAKES}/7/resume`]: () => ({ body: { data: session({ seen_copies: 2 }) } }),
    [`GET ${STOCKTAKES}/7`]: () => ({
      body: {
        data: {
          stocktake: session({ seen_copies: 2, scanned_copies: 2 }),
          scans: [copy('INV-000001'), copy('INV-000002')],
        },
      },
    }),
    [`GET ${STOCKTAKES}/7/report`]: () => ({
      body: {
        data: {
          stocktake: session({ seen_copies: 3 }),
          not_seen: [copy('INV-000004')],
          on_loan: [copy('INV-000005', { status: 'borrowed', borrower_name: 'Ani', borrower_class: 'VII A' })],
          out_of_place: [copy('INV-000009', { ddc_class: '500', out_of_place: true })],
          found: [],
        },
      },
    }),
    [`POST ${STOCKTAKES}/7/finish`]: () => ({
      body: {
        data: {
          stocktake: session({ status: 'finished', seen_copies: 3 }),
          not_seen: [copy('INV-000004', { status: 'lost' })],
          on_loan: [],
          out_of_place: [],
          found: [],
        },
        message: 'Stok opname selesai; 1 eksemplar tidak ditemukan dicatat hilang.',
      },
    }),
  }),
);

beforeEach(() => {
  openSessions = [];
  seen = new Set();
  muteTones(['playSuccess', 'playError', 'playWarning', 'playScanBeep']);
});
cleanUpViewsAfterEach();

const dialogTitle = () => document.querySelector('.swal2-title')?.textContent;
const rowBarcodes = (wrapper) => wrapper.findAll('.stocktake-row').map((row) => row.attributes('data-barcode'));

async function scan(wrapper, code) {
  const field = wrapper.get('input[name="stocktake-code"]');
  await field.setValue(code);
  await field.trigger('keydown', { key: 'Enter' });
  await field.trigger('keyup', { key: 'Enter' });
}

describe('the stock-take view', () => {
  it('starts the chosen class, adds a row per scan at once with the count, and counts a repeat once', async () => {
    const { wrapper } = mountWithStores(StocktakeTab);
    await vi.waitFor(() =>
      expect(wrapper.get('select[name="stocktake-scope-value"]').text()).toBe(
        'Kelas DDC 800 – Kesusastraan (4 eksemplar)',
      ),
    );
    await wrapper.get('.stocktake-begin').trigger('click');
    await vi.waitFor(() => expect(wrapper.find('.stocktake-scanning').exists()).toBe(true));
    const start = service.requests.find((request) => request.method === 'POST').body;
    expect(start).toMatchObject({ scope: 'class', scope_value: '800' });
    expect(start.request_key).toMatch(/^[0-9a-f]{32}$/);

    await scan(wrapper, 'INV-000001');
    await vi.waitFor(() => expect(rowBarcodes(wrapper)).toEqual(['INV-000001']));
    await scan(wrapper, 'INV-000009');
    await vi.waitFor(() => expect(rowBarcodes(wrapper)).toEqual(['INV-000009', 'INV-000001']));
    expect(wrapper.get('.stocktake-row[data-barcode="INV-000009"] .stocktake-finding').text()).toBe(
      'Salah tempat: milik Kelas DDC 500',
    );
    expect(wrapper.get('.stocktake-progress').text()).toBe('1 / 4 eksemplar');
    await scan(wrapper, 'INV-000001');
    await vi.waitFor(() =>
      expect(wrapper.get('.stocktake-note').text()).toBe('Eksemplar INV-000001 sudah dipindai dalam sesi ini.'),
    );
    expect(rowBarcodes(wrapper)).toEqual(['INV-000001', 'INV-000009']);
    expect(wrapper.get('.stocktake-progress').text()).toBe('1 / 4 eksemplar');

    await scan(wrapper, 'BK-1');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Pemindaian Ditolak'));
    expect(document.querySelector('.swal2-html-container').textContent).toBe('Kode BK-1 bukan nomor inventaris.');
  });

  it('resumes a paused session with its scans, newest first, and finishes it after the confirmation', async () => {
    openSessions = [session({ status: 'paused', seen_copies: 2, scanned_copies: 2 })];
    const { wrapper } = mountWithStores(StocktakeTab);
    await vi.waitFor(() => expect(wrapper.find('.stocktake-session').exists()).toBe(true));
    expect(wrapper.get('.stocktake-session-label').text()).toBe('Kelas DDC 800');
    await wrapper.get('.stocktake-resume').trigger('click');
    await vi.waitFor(() => expect(rowBarcodes(wrapper)).toEqual(['INV-000002', 'INV-000001']));
    expect(wrapper.get('.stocktake-progress').text()).toBe('2 / 4 eksemplar');

    await wrapper.get('.stocktake-report').trigger('click');
    await vi.waitFor(() => expect(wrapper.find('.stocktake-result').exists()).toBe(true));
    const section = (key) =>
      wrapper.findAll(`.stocktake-section[data-section="${key}"] .stocktake-report-row`).map((row) =>
        row
          .findAll('span')
          .map((part) => part.text())
          .join(' | '),
      );
    expect(section('not_seen')).toEqual(['INV-000004 | Judul INV-000004 | 813 HIR l']);
    expect(section('on_loan')).toEqual(['INV-000005 | Judul INV-000005 | Ani (VII A)']);
    expect(section('out_of_place')).toEqual(['INV-000009 | Judul INV-000009 | milik Kelas DDC 500']);
    expect(section('found')).toEqual([]);

    await wrapper.get('.stocktake-finish').trigger('click');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Selesaikan Stok Opname?'));
    expect(document.querySelector('.swal2-html-container').textContent).toBe(
      '1 eksemplar yang tidak ditemukan akan dicatat hilang (tanpa biaya).',
    );
    document.querySelector('.swal2-confirm').click();
    await vi.waitFor(() => expect(wrapper.find('.stocktake-close').exists()).toBe(true));
    expect(service.requests.some((request) => request.path.endsWith('/7/finish'))).toBe(true);
    expect(dialogTitle()).toBe('Stok Opname Selesai');
  });

  it("shows a session paused at another counter after the title bar's refresh", async () => {
    const { wrapper } = mountWithStores(StocktakeTab);
    useWorkspaceStore().openTab(tabRecord('stocktake'));
    await vi.waitFor(() => expect(wrapper.find('.stocktake-no-sessions').exists()).toBe(true));
    openSessions = [session({ status: 'paused', seen_copies: 1 })];
    window.dispatchEvent(new CustomEvent('kawira:refresh_data'));
    await vi.waitFor(() => expect(wrapper.find('.stocktake-session').exists()).toBe(true));
    expect(wrapper.get('.stocktake-session').text()).toMatch(/^Kelas DDC 800\s*Dijeda · 1 \/ 4 eksemplar/);
  });
});
