import { beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { nextTick } from 'vue';
import Swal from 'sweetalert2';
import { startServiceDouble } from '../../testing/serviceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import { sendWindowEvent, windowEvents } from '../../lib/events.js';
import { useDeviceStore } from '../../stores/device.js';
import { useWorkspaceStore } from '../../stores/workspace.js';
import SettingsTab from './SettingsTab.vue';
import { useScriptedService } from '../../testing/scriptedService.js';
import { muteTones } from '../../testing/muteTones.js';
import { cleanUpViewsAfterEach } from '../../testing/viewCleanup.js';
import { ruleKeys } from '../../testing/libraryRules.js';

const SETTINGS = '/api/modules/perpustakaan/settings';
const PING = '/api/perpustakaan/desktop/ping';
const rules = {
  student_loan_duration: 5,
  student_max_books: 2,
  employee_loan_duration: 10,
  employee_max_books: 4,
  fine_per_day: 500,
  grace_period_days: 1,
};

let answers;
let wrapper;
let tones;

const service = useScriptedService(() =>
  startServiceDouble({
    [`GET ${SETTINGS}`]: () => answers.read(),
    [`PUT ${SETTINGS}`]: () => answers.save(),
    [`POST ${PING}`]: () => answers.ping(),
  }),
);

beforeEach(() => {
  answers = {
    read: () => ({ body: { data: rules } }),
    save: () => ({ body: { data: null } }),
    ping: () => ({ body: { data: {} } }),
  };
  tones = muteTones(['playSuccess', 'playError']);
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
cleanUpViewsAfterEach();

function open() {
  ({ wrapper } = mountWithStores(SettingsTab));
  return wrapper;
}

const values = () => ruleKeys.map((key) => wrapper.get(`input[name=${key}]`).element.value);
const saveButton = () => wrapper.find('.save-settings');
const saved = () => service.requests.filter((request) => request.method === 'PUT').map((request) => request.body);
const dialogTitle = () => document.querySelector('.swal2-title')?.textContent;
const dialogText = () => document.querySelector('.swal2-html-container')?.textContent;

async function untilRead() {
  await vi.waitFor(() => expect(wrapper.find('.rules-state .fa-spinner').exists()).toBe(false));
  await flushPromises();
}

async function save() {
  await saveButton().trigger('click');
  await vi.waitFor(() => expect(Swal.isVisible()).toBe(true));
}

describe('reading the rules', () => {
  it('shows the defaults until the record arrives, with saving disabled', async () => {
    answers.read = () => new Promise(() => {});
    open();
    expect(values()).toEqual(['7', '3', '14', '5', '1000', '0']);
    expect(saveButton().attributes('disabled')).toBeDefined();
    expect(wrapper.get('.rules-state').text()).toContain('Membaca aturan');
  });

  it('lays the record over the form', async () => {
    open();
    await untilRead();
    expect(values()).toEqual(['5', '2', '10', '4', '500', '1']);
    expect(wrapper.find('.rules-state').exists()).toBe(false);
    expect(saveButton().attributes('disabled')).toBeUndefined();
  });

  it.each([
    ['a refused read', () => ({ status: 500, body: { message: 'Rusak.' } })],
    ['an answer without a record', () => ({ body: {} })],
  ])('after %s the form says so, cannot save the defaults, and reads again on request', async (_, failing) => {
    answers.read = failing;
    open();
    await untilRead();
    expect(values()).toEqual(['7', '3', '14', '5', '1000', '0']);
    expect(wrapper.get('.rules-state').text()).toContain('belum terbaca');
    expect(saveButton().attributes('disabled')).toBeDefined();
    await saveButton().trigger('click');
    await flushPromises();
    expect(saved()).toEqual([]);
    expect(console.error).toHaveBeenCalledWith('Fetch settings error:', expect.anything());

    answers.read = () => ({ body: { data: rules } });
    await wrapper.get('.reload-settings').trigger('click');
    await untilRead();
    expect(values()).toEqual(['5', '2', '10', '4', '500', '1']);
    expect(saveButton().attributes('disabled')).toBeUndefined();
  });
});

describe('title bar refresh', () => {
  const reads = () => service.requests.filter((request) => request.method === 'GET' && request.path === SETTINGS);

  it.each([
    ['reads unread rules again', () => ({ status: 500, body: {} }), true, ['5', '2', '10', '4', '500', '1']],
    [
      'leaves read rules and their edits alone',
      () => ({ body: { data: rules } }),
      false,
      ['5', '2', '10', '4', '750', '1'],
    ],
  ])('%s', async (_, firstRead, rereads, shown) => {
    answers.read = firstRead;
    open();
    await untilRead();
    useWorkspaceStore().openTab({ id: 'settings', title: 'Pengaturan', component: 'SettingsTab' });
    answers.read = () => ({ body: { data: rules } });
    if (!rereads) await wrapper.get('input[name=fine_per_day]').setValue('750');
    sendWindowEvent(windowEvents.refreshData);
    await nextTick();
    expect(wrapper.find('.rules-state .fa-spinner').exists()).toBe(rereads);
    await untilRead();
    expect(reads()).toHaveLength(rereads ? 2 : 1);
    expect(values()).toEqual(shown);
  });
});

describe('saving', () => {
  it.each([
    [
      'only fine_per_day read: all six keys go back',
      { fine_per_day: 500 },
      null,
      {
        student_loan_duration: 7,
        student_max_books: 3,
        employee_loan_duration: 14,
        employee_max_books: 5,
        fine_per_day: 500,
        grace_period_days: 0,
      },
    ],
    ['an extra key goes back', { ...rules, id: 9 }, null, { ...rules, id: 9 }],
    ['an edited field goes as a number', rules, ['student_max_books', '6'], { ...rules, student_max_books: 6 }],
    [
      'an emptied field goes as empty text',
      rules,
      ['student_loan_duration', ''],
      { ...rules, student_loan_duration: '' },
    ],
  ])('%s', async (_, record, edit, body) => {
    answers.read = () => ({ body: { data: record } });
    open();
    await untilRead();
    if (edit) await wrapper.get(`input[name=${edit[0]}]`).setValue(edit[1]);
    await save();
    expect(saved()).toEqual([body]);
    expect(dialogTitle()).toBe('Pengaturan Disimpan');
    expect(document.querySelector('.swal2-confirm').style.display).toBe('none');
    expect(tones.playSuccess).toHaveBeenCalledTimes(1);
  });

  it('shows the service refusal under "Gagal Menyimpan" and keeps the form', async () => {
    answers.save = () => ({ status: 422, body: { message: 'Durasi peminjaman siswa wajib diisi.' } });
    open();
    await untilRead();
    await wrapper.get('input[name=student_loan_duration]').setValue('');
    await save();
    expect(dialogTitle()).toBe('Gagal Menyimpan');
    expect(dialogText()).toBe('Durasi peminjaman siswa wajib diisi.');
    expect(tones.playError).toHaveBeenCalledTimes(1);
    expect(values()[0]).toBe('');
    expect(saveButton().attributes('disabled')).toBeUndefined();
  });

  it('disables the button while saving', async () => {
    let finish;
    answers.save = () => new Promise((resolve) => (finish = resolve));
    open();
    await untilRead();
    await saveButton().trigger('click');
    await vi.waitFor(() => expect(finish).toBeDefined());
    expect(saveButton().attributes('disabled')).toBeDefined();
    expect(saveButton().find('.fa-spinner').exists()).toBe(true);
    finish({ body: {} });
    await vi.waitFor(() => expect(saveButton().attributes('disabled')).toBeUndefined());
  });
});

describe('device section', () => {
  beforeEach(() => {
    localStorage.setItem('kawira_school_code', 'SMPN3');
    localStorage.setItem('kawira_api_token', 'token');
    localStorage.setItem('kawira_school_name', 'SMP Negeri 3 Wangkara');
  });

  async function openDevice() {
    open();
    await untilRead();
    await wrapper.get('.section-device').trigger('click');
  }

  it('hides the save button and shows the school and the live network state', async () => {
    await openDevice();
    expect(saveButton().exists()).toBe(false);
    expect(wrapper.get('.connected-school').text()).toBe('SMP Negeri 3 Wangkara');
    const device = useDeviceStore();
    device.pingLatency = 42;
    await flushPromises();
    expect(wrapper.get('.network-state').text()).toBe('Online (42 ms)');
    device.isOnline = false;
    await flushPromises();
    expect(wrapper.get('.network-state').text()).toBe('Offline');
  });

  it('a good connection test names the latency', async () => {
    await openDevice();
    await wrapper.get('.test-connection').trigger('click');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Koneksi Server Normal'));
    expect(dialogText()).toBe(`Latensi respons: ${useDeviceStore().pingLatency} ms.`);
    expect(document.querySelector('.swal2-confirm').textContent).toBe('OK');
    expect(tones.playSuccess).toHaveBeenCalledTimes(1);
    expect(service.requests.filter((request) => request.path === PING)).toHaveLength(1);
  });

  it('a failed connection test shows the failure and the row turns "Offline"', async () => {
    answers.ping = () => ({ status: 503, body: { message: 'Pesan layanan.' } });
    await openDevice();
    await wrapper.get('.test-connection').trigger('click');
    await vi.waitFor(() => expect(dialogTitle()).toBe('Gagal Ping Server'));
    expect(dialogText()).toBe('Request failed with status code 503');
    expect(wrapper.get('.network-state').text()).toBe('Offline');
    expect(tones.playError).toHaveBeenCalledTimes(1);
    expect(wrapper.get('.test-connection').attributes('disabled')).toBeUndefined();
  });

  it('switching sections keeps the edits', async () => {
    open();
    await untilRead();
    await wrapper.get('input[name=fine_per_day]').setValue('1500');
    await wrapper.get('.section-device').trigger('click');
    await wrapper.get('.section-policy').trigger('click');
    expect(wrapper.get('input[name=fine_per_day]').element.value).toBe('1500');
  });
});
