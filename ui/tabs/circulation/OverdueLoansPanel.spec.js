import { beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { useWorkspaceStore } from '../../stores/workspace.js';
import { startDeskServiceDouble } from '../../testing/deskServiceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import CirculationDeskTab from './CirculationDeskTab.vue';
import { muteTones } from '../../testing/muteTones.js';
import { useScriptedService } from '../../testing/scriptedService.js';
import { cleanUpViewsAfterEach } from '../../testing/viewCleanup.js';

const hostileName = '<img src=x onerror=alert(1)>';
const hostileTitle = '"><b>x</b>';

const overdue = [
  {
    id: 31,
    member_name: 'Ani Lestari',
    borrower_identifier: '0081234228',
    book: { title: 'Laskar Pelangi', call_number: '899.221 HIR l' },
    due_date: '2026-11-20',
    days_late: 24,
    fine_accrued: 24000,
  },
  {
    id: 40,
    member_name: hostileName,
    borrower_identifier: 'SIS-0002',
    book_title: hostileTitle,
    due_date: '2026-12-10',
    days_late: 4,
    fine_accrued: 4000,
  },
];

let answers;
let wrapper;
let pinia;
const service = useScriptedService(() => startDeskServiceDouble(() => answers));

beforeEach(() => {
  let listed = overdue;
  answers = {
    scanMember: () => ({
      body: {
        data: {
          member: { id: 5, name: 'Ani Lestari', borrower_type: 'student' },
          active_loans: [overdue[0]],
          policy: {},
        },
      },
    }),
    loans: () => ({ body: { data: listed, meta: { total: listed.length, last_page: 1 } } }),
    returnLoan: () => {
      listed = overdue.slice(1);
      return { body: { data: {} } };
    },
  };
  muteTones(['playScanBeep', 'playSuccess', 'playError', 'playWarning']);
});
cleanUpViewsAfterEach();

async function openDesk(params) {
  ({ wrapper, pinia } = mountWithStores(CirculationDeskTab, { props: { params } }));
  await vi.waitFor(() => expect(wrapper.find('.fa-spin').exists()).toBe(false));
  await flushPromises();
}

const overdueRequests = () => service.requests.filter((r) => r.path === '/api/modules/perpustakaan/loans');
const rows = () => wrapper.findAll('.overdue-row');

describe('the overdue list at the desk', () => {
  it('is not there when the desk is opened without the filter', async () => {
    await openDesk({});
    expect(wrapper.find('.overdue-panel').exists()).toBe(false);
    expect(overdueRequests()).toHaveLength(0);
  });

  it('lists the loans past due with days late and the fine so far, names and titles as text', async () => {
    await openDesk({ filter: 'overdue' });
    expect(Object.fromEntries(overdueRequests()[0].query)).toEqual({ status: 'overdue', page: '1', per_page: '15' });
    expect(rows()).toHaveLength(2);
    expect(rows()[0].get('.overdue-member').text()).toBe('Ani Lestari');
    expect(rows()[0].get('.overdue-card').text()).toBe('0081234228');
    expect(rows()[0].get('.overdue-title').text()).toBe('Laskar Pelangi');
    expect(rows()[0].text()).toContain('899.221 HIR l');
    expect(rows()[0].get('.overdue-due').text()).toBe('20 Nov 2026');
    expect(rows()[0].get('.overdue-days').text()).toBe('24 hari');
    expect(rows()[0].get('.overdue-fine').text()).toBe('Rp 24.000');
    expect(rows()[1].get('.overdue-member').text()).toBe(hostileName);
    expect(rows()[1].get('.overdue-title').text()).toBe(hostileTitle);
    expect(document.querySelectorAll('img[src="x"]')).toHaveLength(0);
    expect(wrapper.get('.overdue-total').text()).toBe('2');
  });

  it('identifies the member of a clicked row, also when another member is at the desk', async () => {
    await openDesk({ filter: 'overdue' });
    await rows()[1].trigger('click');
    await vi.waitFor(() => expect(wrapper.find('.member-name').exists()).toBe(true));
    await rows()[0].trigger('click');
    await vi.waitFor(() => expect(service.requests.filter((r) => r.path.endsWith('/qr/scan-member'))).toHaveLength(2));
    const codes = service.requests.filter((r) => r.path.endsWith('/qr/scan-member')).map((r) => r.body.qr_content);
    expect(codes).toEqual(['SIS-0002', '0081234228']);
    expect(service.requests.filter((r) => r.path.endsWith('/qr/scan-book'))).toHaveLength(0);
  });

  it('loses a loan once it is returned at the desk', async () => {
    await openDesk({ filter: 'overdue' });
    await rows()[0].trigger('click');
    await vi.waitFor(() => expect(wrapper.find('.active-loan').exists()).toBe(true));
    await wrapper.get('.active-loan .return-button').trigger('click');
    await vi.waitFor(() => expect(document.querySelector('.swal2-confirm')).not.toBeNull());
    document.querySelector('.swal2-confirm').click();
    await vi.waitFor(() => expect(rows()).toHaveLength(1), { timeout: 5000 });
    expect(rows()[0].get('.overdue-card').text()).toBe('SIS-0002');
  });

  it('says when the list cannot be read, with the service message', async () => {
    answers.loans = () => ({ status: 422, body: { message: 'Status tidak dikenal.' } });
    await openDesk({ filter: 'overdue' });
    expect(wrapper.get('.overdue-failure').text()).toContain(
      'Gagal memuat pinjaman jatuh tempo: Status tidak dikenal.',
    );
  });

  it('is dismissed by clearing the filter of the desk tab, and asked for again by the command', async () => {
    await openDesk({ filter: 'overdue' });
    await wrapper.get('.overdue-dismiss').trigger('click');
    const workspace = useWorkspaceStore(pinia);
    expect(workspace.tabs[0].params.filter).toBe('');
    await wrapper.setProps({ params: workspace.tabs[0].params });
    expect(wrapper.find('.overdue-panel').exists()).toBe(false);

    service.requests.length = 0;
    await wrapper.setProps({ params: { filter: 'overdue' } });
    await vi.waitFor(() => expect(rows()).toHaveLength(2));
    expect(overdueRequests()).toHaveLength(1);
  });
});
