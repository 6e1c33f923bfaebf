import { beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import Swal from 'sweetalert2';
import { startServiceDouble } from '../../testing/serviceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import SettingsTab from './SettingsTab.vue';
import { useScriptedService } from '../../testing/scriptedService.js';
import { muteTones } from '../../testing/muteTones.js';
import { cleanUpViewsAfterEach } from '../../testing/viewCleanup.js';

const CLOSED_DAYS = '/api/modules/perpustakaan/settings/closed-days';
const lebaran = { id: 1, name: 'Libur Idul Fitri', start_date: '2025-03-29', end_date: '2025-04-11' };
const mayDay = { id: 2, name: 'Hari Buruh', start_date: '2025-05-01', end_date: '2025-05-01' };

let kept;
let answers;
let wrapper;
let tones;

const service = useScriptedService(() =>
  startServiceDouble({
    'GET /api/modules/perpustakaan/settings': () => ({ body: { data: {} } }),
    [`GET ${CLOSED_DAYS}`]: () => answers.list(),
    [`POST ${CLOSED_DAYS}`]: (_, body) => answers.write(body),
    [`PUT ${CLOSED_DAYS}/1`]: (_, body) => answers.write(body),
    [`DELETE ${CLOSED_DAYS}/2`]: () => ({ body: { data: { id: 2 } } }),
  }),
);

beforeEach(() => {
  kept = [lebaran, mayDay];
  answers = {
    list: () => ({ body: { data: kept } }),
    write: (body) => ({ status: 201, body: { data: { id: 9, ...body } } }),
  };
  tones = muteTones(['playSuccess', 'playError', 'playWarning']);
  vi.spyOn(console, 'error').mockImplementation(() => {});
  signInAs(['admin']);
});
cleanUpViewsAfterEach();

function signInAs(roles) {
  localStorage.setItem('kawira_auth_token', 'sesi');
  localStorage.setItem('kawira_user', JSON.stringify({ name: 'Bu Sari', roles }));
}

async function openSection() {
  ({ wrapper } = mountWithStores(SettingsTab));
  await wrapper.get('.section-closed-days').trigger('click');
  await vi.waitFor(() => expect(wrapper.find('.closed-days-state .fa-spinner').exists()).toBe(false));
  await flushPromises();
}

const rows = () =>
  wrapper
    .findAll('.closed-days-row')
    .map((row) => [row.get('.closed-days-name').text(), row.get('.closed-days-span').text()]);
const writes = () =>
  service.requests.filter((r) => r.path.startsWith(CLOSED_DAYS) && r.method !== 'GET').map((r) => [r.method, r.body]);
const lists = () => service.requests.filter((r) => r.path === CLOSED_DAYS && r.method === 'GET');
const dialogTitle = () => document.querySelector('.swal2-title')?.textContent;
const dialogText = () => document.querySelector('.swal2-html-container')?.textContent;

async function fill(name, start, end = '') {
  await wrapper.get('input[name=closed_days_name]').setValue(name);
  await wrapper.get('input[name=closed_days_start]').setValue(start);
  await wrapper.get('input[name=closed_days_end]').setValue(end);
  await wrapper.get('.closed-days-form').trigger('submit');
  await vi.waitFor(() => expect(Swal.isVisible()).toBe(true));
}

describe('the closed days', () => {
  it('are listed with their days and how many', async () => {
    await openSection();
    expect(rows()).toEqual([
      ['Libur Idul Fitri', '29 Mar 2025 s.d. 11 Apr 2025'],
      ['Hari Buruh', '01 Mei 2025'],
    ]);
    expect(wrapper.get('.closed-days-table').text()).toContain('14 hari');
  });

  it('are added, the list read again, a single day sent ending on its start', async () => {
    await openSection();
    kept = [lebaran, mayDay, { id: 9, name: 'Hari Raya Nyepi', start_date: '2025-03-28', end_date: '2025-03-28' }];
    await fill('  Hari Raya Nyepi ', '2025-03-28');
    expect(dialogTitle()).toBe('Hari Libur Disimpan');
    expect(tones.playSuccess).toHaveBeenCalled();
    expect(writes()).toEqual([['POST', { name: 'Hari Raya Nyepi', start_date: '2025-03-28', end_date: '2025-03-28' }]]);
    await vi.waitFor(() => expect(rows()).toHaveLength(3));
    expect(lists()).toHaveLength(2);
    expect(wrapper.get('input[name=closed_days_name]').element.value).toBe('');
  });

  it.each([
    ['no name', '', '2025-06-23', '', 'Nama hari libur wajib diisi.'],
    [
      'an end before the start',
      'Libur',
      '2025-06-23',
      '2025-06-20',
      'Tanggal selesai tidak boleh sebelum tanggal mulai.',
    ],
    [
      'days another closure holds',
      'Cuti Bersama',
      '2025-04-10',
      '2025-04-14',
      '10 Apr 2025 s.d. 14 Apr 2025 bertumpang tindih dengan "Libur Idul Fitri" (29 Mar 2025 s.d. 11 Apr 2025).',
    ],
  ])('with %s are not sent, and the operator is told why', async (_, name, start, end, fault) => {
    await openSection();
    await fill(name, start, end);
    expect(dialogTitle()).toBe('Periksa Hari Libur');
    expect(dialogText()).toBe(fault);
    expect(tones.playWarning).toHaveBeenCalled();
    expect(writes()).toEqual([]);
  });

  it("refused by the service show the service's reason and keep the form", async () => {
    await openSection();
    answers.write = () => ({ status: 409, body: { message: 'Sudah ada hari libur lain pada tanggal itu.' } });
    await fill('Libur Semester', '2025-06-23', '2025-07-11');
    expect(dialogTitle()).toBe('Gagal Menyimpan');
    expect(dialogText()).toBe('Sudah ada hari libur lain pada tanggal itu.');
    expect(tones.playError).toHaveBeenCalled();
    expect(wrapper.get('input[name=closed_days_name]').element.value).toBe('Libur Semester');
  });

  it('are edited in place: the form holds the closure and saves it under its id', async () => {
    await openSection();
    await wrapper.findAll('.edit-closed-days')[0].trigger('click');
    expect(wrapper.get('input[name=closed_days_name]').element.value).toBe('Libur Idul Fitri');
    await fill('Libur Lebaran', '2025-03-31', '2025-04-11');
    expect(writes()).toEqual([['PUT', { name: 'Libur Lebaran', start_date: '2025-03-31', end_date: '2025-04-11' }]]);
  });

  it('are removed once the operator confirms', async () => {
    await openSection();
    await wrapper.findAll('.remove-closed-days')[1].trigger('click');
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(true));
    expect(dialogTitle()).toBe('Hapus Hari Libur?');
    expect(dialogText()).toContain('"Hari Buruh" (01 Mei 2025)');
    kept = [lebaran];
    Swal.clickConfirm();
    await vi.waitFor(() => expect(dialogTitle()).toBe('Hari Libur Dihapus'));
    expect(writes()).toEqual([['DELETE', undefined]]);
    await vi.waitFor(() => expect(rows()).toHaveLength(1));
  });

  it('are only read by an operator who is no administrator', async () => {
    signInAs(['librarian']);
    await openSection();
    expect(rows()).toHaveLength(2);
    expect(wrapper.find('.closed-days-read-only').exists()).toBe(true);
    expect(wrapper.find('.closed-days-form').exists()).toBe(false);
    expect(wrapper.find('.remove-closed-days').exists()).toBe(false);
  });

  it('that cannot be read are logged and read again on request', async () => {
    answers.list = () => ({ status: 500, body: { message: 'Rusak.' } });
    await openSection();
    expect(wrapper.get('.closed-days-state').text()).toContain('belum terbaca');
    expect(console.error).toHaveBeenCalledWith('Fetch settings error:', expect.anything());
    answers.list = () => ({ body: { data: kept } });
    await wrapper.get('.reload-closed-days').trigger('click');
    await vi.waitFor(() => expect(rows()).toHaveLength(2));
  });
});
