import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { nextTick } from 'vue';
import { sendWindowEvent, windowEvents } from '../../lib/events.js';
import { startServiceDouble } from '../../testing/serviceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import { useWorkspaceStore } from '../../stores/workspace.js';
import ReportsTab from './ReportsTab.vue';
import { useScriptedService } from '../../testing/scriptedService.js';

const DASHBOARD = '/api/modules/perpustakaan/dashboard';
const LOANS = '/api/modules/perpustakaan/loans';
const REPORTS = '/api/modules/perpustakaan/reports';
const GROUPS = '/api/modules/perpustakaan/members/groups';

const loans = [
  {
    id: 1,
    loan_date: '2025-03-01',
    due_date: '2000-01-10',
    status: 'borrowed',
    member: { name: 'Ani Lestari' },
    member_type: 'student',
    book: { title: 'Laskar Pelangi', call_number: '813 HIR l' },
    fine_amount: 0,
  },
  {
    id: 2,
    loan_date: '2025-02-01',
    due_date: '2000-02-08',
    return_date: '2025-02-20',
    status: 'returned',
    member_name: 'Pak Budi',
    member_type: 'employee',
    book_title: 'Bumi Manusia',
    fine_amount: 2500,
  },
  {
    id: 3,
    loan_date: '2025-03-02',
    due_date: '2999-03-09',
    status: 'borrowed',
    member_name: '<b>x</b>',
    member_type: 'student',
    book_title: 'Ronggeng',
  },
];

let answers;
let wrapper;
let workspace;

const service = useScriptedService(() =>
  startServiceDouble({
    [`GET ${DASHBOARD}`]: () => answers.dashboard(),
    [`GET ${LOANS}`]: () => answers.loans(),
    [`GET ${REPORTS}`]: () => answers.report(),
    [`GET ${GROUPS}`]: () => answers.groups(),
  }),
);

beforeEach(() => {
  answers = {
    dashboard: () => ({
      body: {
        data: {
          total_books: 12,
          total_copies: 30,
          active_loans: 4,
          overdue_loans: 2,
          total_fines_collected: 5000,
          unpaid_fines_total: 3000,
        },
      },
    }),
    loans: () => ({ body: { data: loans, meta: { total: 3, last_page: 1 } } }),
    report: () => ({
      body: {
        data: {
          first_day: '2026-12-01',
          last_day: '2026-12-31',
          class_name: 'VII A',
          loans: 40,
          returned_loans: 31,
          still_out: 9,
          overdue_loans: 3,
          fines_charged: 4500,
          daily_circulation: [{ date: '2026-12-01', loans: 2, returns: 1 }],
          loans_by_ddc: [],
        },
      },
    }),
    groups: () => ({
      body: {
        data: [
          { member_type: 'student', name: 'VII A', member_count: 30 },
          { member_type: 'student', name: 'VIII B', member_count: 28 },
          { member_type: 'employee', name: 'Guru', member_count: 5 },
        ],
      },
    }),
  };
  vi.spyOn(window, 'print').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  wrapper?.unmount();
  wrapper = null;
  vi.restoreAllMocks();
});

async function open({ metrics } = {}) {
  const mounted = mountWithStores(ReportsTab, {
    global: { stubs: { ReportChart: { template: '<canvas class="chart-stub"></canvas>' } } },
  });
  wrapper = mounted.wrapper;
  workspace = useWorkspaceStore();
  if (metrics) workspace.updateMetrics(metrics);
  await settle();
  return wrapper;
}

async function settle() {
  await vi.waitFor(() => expect(wrapper.find('.fa-spin').exists()).toBe(false));
  await flushPromises();
}

const cards = () => wrapper.findAll('.figure-value').map((value) => value.text());
const sent = (path) => service.requests.filter((request) => request.path === path);
const rows = () => wrapper.findAll('.loan-row');

describe('figures', () => {
  it.each([
    [
      'first fields',
      { total_books: 12, total_copies: 30, active_loans: 4, overdue_loans: 2, total_fines_collected: 5000 },
      ['12', '30', '4', '2', 'Rp 5.000'],
    ],
    ['only total_titles', { total_titles: 1400 }, ['1400', '0', '0', '0', 'Rp 0']],
    [
      'fines collected 0, total fines 7500',
      { total_fines_collected: 0, total_fines: 7500 },
      ['0', '0', '0', '0', 'Rp 7.500'],
    ],
  ])('%s', async (_, record, expected) => {
    answers.dashboard = () => ({ body: { data: record } });
    await open();
    expect(cards()).toEqual(expected);
  });

  it('sends the overdue count and the outstanding fines to the frame', async () => {
    await open();
    expect(workspace.overdueCount).toBe(2);
    expect(workspace.unpaidFinesTotal).toBe(3000);
  });

  it('without an unpaid total the frame gets the fines figure', async () => {
    answers.dashboard = () => ({ body: { data: { overdue_count: 1, total_fines_collected: 0, total_fines: 7500 } } });
    await open();
    expect(workspace.overdueCount).toBe(1);
    expect(workspace.unpaidFinesTotal).toBe(7500);
  });

  it('asks for the 50 latest loans only after the dashboard has answered', async () => {
    await open();
    const paths = service.requests.map((request) => request.path).filter((path) => path !== GROUPS);
    expect(paths).toEqual([DASHBOARD, LOANS]);
    expect(Object.fromEntries(sent(LOANS)[0].query)).toEqual({ per_page: '50' });
  });
});

describe('loan log', () => {
  it('shows each loan with its dates, borrower, book, status and fine', async () => {
    await open();
    const [late, returned, out] = rows();
    expect(rows()).toHaveLength(3);
    expect(late.text()).toContain('01 Mar 2025');
    expect(late.text()).toContain('Ani Lestari');
    expect(late.text()).toContain('Siswa');
    expect(late.text()).toContain('813 HIR l');
    expect(late.get('.loan-status').text()).toBe('Terlambat');
    expect(late.find('.late-due').exists()).toBe(true);
    expect(returned.get('.loan-status').text()).toBe('Dikembalikan');
    expect(returned.find('.late-due').exists()).toBe(false);
    expect(returned.text()).toContain('Guru/Pegawai');
    expect(returned.text()).toContain('20 Feb 2025');
    expect(returned.text()).toContain('Rp 2.500');
    expect(out.get('.loan-status').text()).toBe('Dipinjam');
    expect(out.text()).toContain('<b>x</b>');
    expect(out.text()).toContain('Rp 0');
  });

  it('shows the empty row when there are no loans', async () => {
    answers.loans = () => ({ body: { data: [] } });
    await open();
    expect(wrapper.get('.table-empty-row').text()).toContain('Belum ada transaksi sirkulasi pada periode ini.');
  });

  it('a loan list in the paged object shape leaves the log, fills the cards and still sets the frame figures', async () => {
    answers.loans = () => ({ body: { data: { data: loans, total: 3, last_page: 1 } } });
    await open();
    expect(rows()).toHaveLength(0);
    expect(cards()[0]).toBe('12');
    expect(workspace.overdueCount).toBe(2);
    expect(workspace.unpaidFinesTotal).toBe(3000);
  });
});

describe('period and class', () => {
  const periodCards = () => wrapper.findAll('.period-value').map((value) => value.text());

  async function choose({ period, className, from, to }) {
    await vi.waitFor(() => expect(wrapper.findAll('.scope-class option')).toHaveLength(3));
    await wrapper.get('.scope-period').setValue(period);
    if (from !== undefined) {
      await wrapper.get('.scope-from').setValue(from);
      await wrapper.get('.scope-to').setValue(to);
    }
    if (className !== undefined) await wrapper.get('.scope-class').setValue(className);
    await wrapper.get('.report-scope').trigger('submit');
    await settle();
  }

  it('offers the pupils’ classes only', async () => {
    await open();
    await vi.waitFor(() =>
      expect(wrapper.findAll('.scope-class option').map((option) => option.text())).toEqual([
        'Semua Kelas',
        'VII A',
        'VIII B',
      ]),
    );
  });

  it('a chosen month and class asks for its report, shows its figures and the log of the same loans', async () => {
    await open();
    await choose({ period: 'last_month', className: 'VII A' });
    expect(Object.fromEntries(sent(REPORTS)[0].query)).toEqual({ period: 'last_month', class_name: 'VII A' });
    expect(Object.fromEntries(sent(LOANS)[1].query)).toEqual({
      per_page: '50',
      lent_from: '2026-12-01',
      lent_to: '2026-12-31',
      class_name: 'VII A',
    });
    expect(wrapper.get('.period-title').text()).toBe('01 Des 2026 – 31 Des 2026 · Kelas VII A');
    expect(periodCards()).toEqual(['40', '31', '9', '3', 'Rp 4.500']);
    expect(wrapper.get('.daily-chart figcaption').text()).toBe('Peminjaman & Pengembalian per Hari');
    expect(wrapper.find('.ddc-chart').exists()).toBe(false);
    expect(cards()[0]).toBe('12');
  });

  it('a range sends its two ends; a range the wrong way round sends nothing', async () => {
    await open();
    await choose({ period: 'range', from: '2026-08-02', to: '2026-08-01' });
    expect(wrapper.get('.scope-problem').text()).toBe('Tanggal akhir tidak boleh sebelum tanggal awal.');
    expect(sent(REPORTS)).toHaveLength(0);
    await choose({ period: 'range', from: '2026-08-01', to: '2026-08-31' });
    expect(Object.fromEntries(sent(REPORTS)[0].query)).toEqual({
      period: 'range',
      from: '2026-08-01',
      to: '2026-08-31',
    });
  });

  it('back to the last 30 days of every class, the view is the dashboard again', async () => {
    await open();
    await choose({ period: 'this_semester' });
    expect(wrapper.find('.period-figures').exists()).toBe(true);
    await choose({ period: 'last_30_days', className: '' });
    expect(wrapper.find('.period-figures').exists()).toBe(false);
    expect(sent(REPORTS)).toHaveLength(1);
    expect(Object.fromEntries(sent(LOANS)[2].query)).toEqual({ per_page: '50' });
  });
});

describe('CSV export', () => {
  it.each([
    ['.export-days', 'days'],
    ['.export-classes', 'classes'],
  ])('%s opens the export address of the chosen period and class', async (button, table) => {
    localStorage.setItem('kawira_school_code', 'SMPN3');
    const opened = vi.spyOn(window, 'open').mockImplementation(() => null);
    await open();
    await vi.waitFor(() => expect(wrapper.findAll('.scope-class option')).toHaveLength(3));
    await wrapper.get('.scope-period').setValue('last_month');
    await wrapper.get('.scope-class').setValue('VII A');
    await wrapper.get('.report-scope').trigger('submit');
    await settle();
    await wrapper.get(button).trigger('click');
    const address = new URL(opened.mock.calls[0][0]);
    expect(address.pathname).toBe(`${REPORTS}/export`);
    expect(Object.fromEntries(address.searchParams)).toEqual({
      period: 'last_month',
      class_name: 'VII A',
      table,
      school: 'SMPN3',
    });
    expect(opened.mock.calls[0].slice(1)).toEqual(['_blank', 'noopener']);
  });
});

describe('overdue letters', () => {
  const overdue = [
    { id: 7, member: { id: 2, name: 'Budi' }, book: { title: 'Ronggeng' }, due_date: '2026-12-01', fine_accrued: 3000 },
    {
      id: 8,
      member: { id: 1, name: 'Ani' },
      book: { title: 'Laskar Pelangi' },
      due_date: '2026-12-05',
      fine_accrued: 500,
    },
    {
      id: 9,
      member: { id: 2, name: 'Budi' },
      book: { title: 'Bumi Manusia' },
      due_date: '2026-12-09',
      fine_accrued: 1000,
    },
  ];
  const letters = () => [...document.body.querySelectorAll(':scope > .report-printout .overdue-letter')];

  async function chooseClass(className) {
    await vi.waitFor(() => expect(wrapper.findAll('.scope-class option')).toHaveLength(3));
    await wrapper.get('.scope-class').setValue(className);
    await wrapper.get('.report-scope').trigger('submit');
    await settle();
  }

  it('waits for a class to be chosen', async () => {
    await open();
    expect(wrapper.get('.print-overdue-letters').attributes('disabled')).toBeDefined();
  });

  it('prints one letter per pupil with the pupil’s books, and the class summary', async () => {
    await open();
    await chooseClass('VII A');
    answers.loans = () => ({ body: { data: overdue, meta: { total: 3, last_page: 1 } } });
    window.print.mockImplementation(() => {
      expect(letters().map((letter) => letter.querySelector('.letter-pupil').textContent)).toEqual(['Ani', 'Budi']);
      expect([...letters()[1].querySelectorAll('.letter-book')].map((row) => row.textContent)).toEqual([
        expect.stringContaining('Ronggeng'),
        expect.stringContaining('Bumi Manusia'),
      ]);
      expect(letters()[1].querySelector('.letter-total').textContent.trim()).toBe('Rp 4.000');
      expect(letters()[0].textContent).toContain('Pustakawan,');
      const summary = document.body.querySelector('.report-printout .class-summary').textContent;
      expect(summary).toContain('Untuk Wali Kelas VII A');
      expect(summary).toContain('2 siswa, 3 buku terlambat, denda Rp 4.500.');
    });
    await wrapper.get('.print-overdue-letters').trigger('click');
    await vi.waitFor(() => expect(window.print).toHaveBeenCalledTimes(1));
    const asked = sent(LOANS).at(-1).query;
    expect(Object.fromEntries(asked)).toEqual({ status: 'overdue', class_name: 'VII A', page: '1', per_page: '100' });
    window.dispatchEvent(new Event('afterprint'));
    await flushPromises();
    expect(letters()).toHaveLength(0);
  });

  it('a class with nothing overdue gets a notice instead of a print', async () => {
    await open();
    await chooseClass('VIII B');
    answers.loans = () => ({ body: { data: [], meta: { total: 0, last_page: 1 } } });
    await wrapper.get('.print-overdue-letters').trigger('click');
    await vi.waitFor(() =>
      expect(document.querySelector('.swal2-container')?.textContent).toContain(
        'Tidak ada pinjaman terlambat di kelas VIII B.',
      ),
    );
    expect(window.print).not.toHaveBeenCalled();
    document.querySelector('.swal2-confirm').click();
    await vi.waitFor(() => expect(document.querySelector('.swal2-container')).toBeNull());
  });
});

describe('failures', () => {
  it('a failing dashboard leaves the cards at 0, sends nothing more and keeps the frame figures', async () => {
    answers.dashboard = () => ({ status: 500, body: { message: 'Rusak.' } });
    await open({ metrics: { overdue: 9, unpaidFines: 4500 } });
    expect(cards()).toEqual(['0', '0', '0', '0', 'Rp 0']);
    expect(rows()).toHaveLength(0);
    expect(sent(LOANS)).toHaveLength(0);
    expect(workspace.overdueCount).toBe(9);
    expect(workspace.unpaidFinesTotal).toBe(4500);
    expect(console.error).toHaveBeenCalledWith('Fetch reports error:', expect.anything());
    expect(document.querySelector('.swal2-container')).toBeNull();
  });

  it('a failing loan list keeps the new figures but not the log or the frame figures', async () => {
    answers.loans = () => ({ status: 500, body: { message: 'Rusak.' } });
    await open({ metrics: { overdue: 9, unpaidFines: 4500 } });
    expect(cards()[0]).toBe('12');
    expect(rows()).toHaveLength(0);
    expect(workspace.overdueCount).toBe(9);
  });

  it('a failed refresh keeps what the report showed', async () => {
    await open();
    answers.dashboard = () => ({ status: 503, body: {} });
    await wrapper.get('.refresh-reports').trigger('click');
    await settle();
    expect(cards()[0]).toBe('12');
    expect(rows()).toHaveLength(3);
  });
});

describe('refresh', () => {
  it('reloads the figures and the log', async () => {
    await open();
    answers.dashboard = () => ({ body: { data: { total_books: 13, overdue_loans: 1 } } });
    answers.loans = () => ({ body: { data: loans.slice(0, 1) } });
    await wrapper.get('.refresh-reports').trigger('click');
    expect(wrapper.get('.refresh-reports .fa-spinner').exists()).toBe(true);
    expect(wrapper.get('.refresh-reports').attributes('disabled')).toBeUndefined();
    await settle();
    expect(cards()[0]).toBe('13');
    expect(rows()).toHaveLength(1);
    expect(workspace.overdueCount).toBe(1);
  });
});

describe('title bar refresh', () => {
  it.each([
    ['in front', 'reports', true],
    ['behind another tab', 'circulation', false],
  ])('reloads the report only when it is %s', async (_, front, reloads) => {
    await open();
    workspace.openTab({ id: 'reports', title: 'Laporan', component: 'ReportsTab' });
    workspace.focusTab(front);
    sendWindowEvent(windowEvents.refreshData);
    await nextTick();
    expect(wrapper.find('.refresh-reports .fa-spinner').exists()).toBe(reloads);
    await settle();
    await vi.waitFor(() => expect(sent(DASHBOARD)).toHaveLength(reloads ? 2 : 1));
  });
});

describe('charts', () => {
  const daily = Array.from({ length: 30 }, (_, day) => ({
    date: `2025-03-${String(day + 1).padStart(2, '0')}`,
    loans: day,
    returns: 1,
  }));
  const byClass = Array.from({ length: 10 }, (_, index) => ({
    class: `${index}00`,
    label: `Kelas ${index}`,
    loans: index,
  }));

  it.each([
    ['both series', { daily_circulation: daily, loans_by_ddc: byClass }, true, true],
    ['only the daily series', { daily_circulation: daily }, true, false],
    ['neither', {}, false, false],
    ['empty series', { daily_circulation: [], loans_by_ddc: [] }, false, false],
  ])('%s', async (_, series, hasDaily, hasDdc) => {
    answers.dashboard = () => ({ body: { data: { total_books: 1, ...series } } });
    await open();
    expect(wrapper.find('.daily-chart').exists()).toBe(hasDaily);
    expect(wrapper.find('.ddc-chart').exists()).toBe(hasDdc);
  });
});

describe('printing', () => {
  const printout = () => document.body.querySelector(':scope > .report-printout');

  it('"Cetak Laporan" puts the printout on the page with an A4 rule, then prints', async () => {
    localStorage.setItem('kawira_school_name', 'SMP Negeri 3 Wangkara');
    await open();
    window.print.mockImplementation(() => {
      expect(printout().textContent).toContain('SMP Negeri 3 Wangkara');
      expect(document.getElementById('report-print-page').textContent).toContain('size: A4');
    });
    await wrapper.get('.print-report').trigger('click');
    await flushPromises();
    expect(window.print).toHaveBeenCalledTimes(1);
    const text = printout().textContent;
    expect(text).toContain('Laporan & Statistik Sirkulasi');
    expect(text).toMatch(/Dicetak: \d{2} \w{3} \d{4}/);
    expect(text).toContain('Rp 5.000');
    expect(printout().querySelectorAll('.loan-row')).toHaveLength(3);

    window.dispatchEvent(new Event('afterprint'));
    await flushPromises();
    expect(printout()).toBeNull();
    expect(document.getElementById('report-print-page')).toBeNull();
  });

  it('Ctrl+P prints while the reports are in front, and leaves the key alone otherwise', async () => {
    await open();
    workspace.openTab({ id: 'reports', title: 'Laporan', component: 'ReportsTab' });
    const press = () => {
      const event = new KeyboardEvent('keydown', { key: 'p', ctrlKey: true, cancelable: true, bubbles: true });
      window.dispatchEvent(event);
      return event;
    };
    expect(press().defaultPrevented).toBe(true);
    await flushPromises();
    expect(window.print).toHaveBeenCalledTimes(1);
    window.dispatchEvent(new Event('afterprint'));
    workspace.focusTab('circulation');
    expect(press().defaultPrevented).toBe(false);
    await flushPromises();
    expect(window.print).toHaveBeenCalledTimes(1);
  });

  it('in the desktop host the host prints on A4, with the printout in place until it has ended', async () => {
    await open();
    const calls = [];
    globalThis.kawiraHost = {
      windowLabel: 'main',
      invoke: async (operation, args) => {
        calls.push([operation, args, Boolean(printout())]);
        return { printed: true };
      },
    };
    try {
      await wrapper.get('.print-report').trigger('click');
      await vi.waitFor(() => expect(printout()).toBeNull());
      expect(calls).toEqual([
        [
          'print',
          {
            label: 'main',
            paper: { widthMm: 210, heightMm: 297, marginsMm: { top: 12, right: 12, bottom: 12, left: 12 } },
          },
          true,
        ],
      ]);
      expect(window.print).not.toHaveBeenCalled();
    } finally {
      delete globalThis.kawiraHost;
    }
  });

  it('the ribbon command prints while the view lives, and not after it ended', async () => {
    await open();
    sendWindowEvent(windowEvents.printReport);
    await flushPromises();
    expect(window.print).toHaveBeenCalledTimes(1);
    wrapper.unmount();
    wrapper = null;
    expect(printout()).toBeNull();
    expect(document.getElementById('report-print-page')).toBeNull();
    sendWindowEvent(windowEvents.printReport);
    await flushPromises();
    expect(window.print).toHaveBeenCalledTimes(1);
  });
});
