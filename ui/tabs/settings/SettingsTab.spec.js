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
  student_max_renewals: 2,
  employee_max_renewals: 0,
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
  signInAs(['admin']);
});
cleanUpViewsAfterEach();

function signInAs(roles) {
  localStorage.setItem('kawira_auth_token', 'sesi');
  localStorage.setItem('kawira_user', JSON.stringify({ name: 'Bu Sari', roles }));
}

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

// The rules the answers here leave out, as the form sends them back: the two that refuse a loan,
// off, and the replacement charge of a lost copy at its default.
const noBlocking = {
  block_lending_when_overdue: 0,
  block_lending_fine_above: 0,
  lost_copy_charge: 50000,
  hold_ready_days: 3,
};

describe('saving', () => {
  it.each([
    [
      'only fine_per_day read: all six keys go back',
      { fine_per_day: 500 },
      null,
      {
        student_loan_duration: 7,
        student_max_books: 3,
        student_max_renewals: 1,
        employee_loan_duration: 14,
        employee_max_books: 5,
        employee_max_renewals: 1,
        fine_per_day: 500,
        grace_period_days: 0,
        ...noBlocking,
      },
    ],
    ['an extra key goes back', { ...rules, id: 9 }, null, { ...rules, ...noBlocking, id: 9 }],
    [
      'an edited field goes as a number',
      rules,
      ['student_max_books', '6'],
      { ...rules, ...noBlocking, student_max_books: 6 },
    ],
    [
      'an emptied field goes as empty text',
      rules,
      ['student_loan_duration', ''],
      { ...rules, ...noBlocking, student_loan_duration: '' },
    ],
    [
      'the version read goes back with the rules',
      { ...rules, ...noBlocking, version: 4 },
      null,
      { ...rules, ...noBlocking, version: 4 },
    ],
    [
      "the school's time zone, reported by the service, is not sent back",
      { ...rules, ...noBlocking, time_zone: 'Asia/Makassar' },
      null,
      { ...rules, ...noBlocking },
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

describe("the school's time zone", () => {
  it.each([
    ['Asia/Jakarta', 'Asia/Jakarta (WIB)'],
    ['Asia/Pontianak', 'Asia/Pontianak (WIB)'],
    ['Asia/Makassar', 'Asia/Makassar (WITA)'],
    ['Asia/Jayapura', 'Asia/Jayapura (WIT)'],
    ['Europe/Amsterdam', 'Europe/Amsterdam'],
  ])('%s is shown read-only as %s', async (timeZone, shown) => {
    answers.read = () => ({ body: { data: { ...rules, time_zone: timeZone } } });
    open();
    await untilRead();
    const row = wrapper.get('.school-time-zone');
    expect(row.text()).toContain('Zona Waktu Sekolah:');
    expect(row.get('.school-time-zone-name').text()).toBe(shown);
    expect(row.find('input').exists()).toBe(false);
  });

  it.each([
    ['a record without it', rules],
    ['an empty name', { ...rules, time_zone: '' }],
    ['a name that is not text', { ...rules, time_zone: 7 }],
  ])('%s shows nothing', async (_, record) => {
    answers.read = () => ({ body: { data: record } });
    open();
    await untilRead();
    expect(wrapper.find('.school-time-zone').exists()).toBe(false);
    expect(wrapper.text()).not.toContain('Zona Waktu Sekolah');
  });
});

describe('the version of the rules', () => {
  const stale = {
    status: 409,
    body: {
      message:
        'Aturan peminjaman sudah diubah oleh petugas lain sejak dibuka. Muat ulang untuk melihat aturan terbaru.',
    },
  };
  const newer = { ...rules, ...noBlocking, fine_per_day: 2000, version: 5 };

  it('a save carries the version it created to the next save', async () => {
    answers.read = () => ({ body: { data: { ...rules, version: 4 } } });
    answers.save = () => ({ body: { data: { ...rules, ...noBlocking, version: 5 } } });
    open();
    await untilRead();
    await save();
    await wrapper.get('input[name=fine_per_day]').setValue('750');
    await saveButton().trigger('click');
    await vi.waitFor(() => expect(saved()).toHaveLength(2));
    expect(saved().map((body) => [body.version, body.fine_per_day])).toEqual([
      [4, 500],
      [5, 750],
    ]);
  });

  it('a stale save shows the service text and "Muat Ulang" reads the newer rules in place of the edits', async () => {
    answers.read = () => ({ body: { data: { ...rules, ...noBlocking, version: 4 } } });
    answers.save = () => stale;
    open();
    await untilRead();
    await wrapper.get('input[name=fine_per_day]').setValue('750');
    await save();
    expect(dialogTitle()).toBe('Gagal Menyimpan');
    expect(dialogText()).toBe(stale.body.message);
    expect(tones.playError).toHaveBeenCalledTimes(1);
    expect(document.querySelector('.swal2-confirm').textContent).toBe('Muat Ulang');
    answers.read = () => ({ body: { data: newer } });
    document.querySelector('.swal2-confirm').click();
    await vi.waitFor(() => expect(values()[4]).toBe('2000'));
    await untilRead();
    expect(saveButton().attributes('disabled')).toBeUndefined();
    answers.save = () => ({ body: { data: newer } });
    await save();
    expect(saved().at(-1)).toMatchObject({ version: 5, fine_per_day: 2000 });
  });

  it('a stale save left unanswered keeps the form unsaveable until it is read again', async () => {
    answers.read = () => ({ body: { data: { ...rules, version: 4 } } });
    answers.save = () => stale;
    open();
    await untilRead();
    await wrapper.get('input[name=fine_per_day]').setValue('750');
    await save();
    document.querySelector('.swal2-cancel').click();
    await vi.waitFor(() => expect(wrapper.get('.rules-state').text()).toContain('diubah oleh petugas lain'));
    expect(saveButton().attributes('disabled')).toBeDefined();
    answers.read = () => ({ body: { data: newer } });
    await wrapper.get('.reload-settings').trigger('click');
    await untilRead();
    expect(values()[4]).toBe('2000');
    expect(wrapper.find('.rules-state').exists()).toBe(false);
  });

  it('a refusal for want of the right shows the service text', async () => {
    const text = 'Hanya administrator sekolah yang dapat mengubah aturan peminjaman.';
    answers.save = () => ({ status: 403, body: { message: text } });
    open();
    await untilRead();
    await save();
    expect([dialogTitle(), dialogText()]).toEqual(['Gagal Menyimpan', text]);
    expect(document.querySelector('.swal2-confirm').textContent).not.toBe('Muat Ulang');
  });
});

describe('who may change the rules', () => {
  it.each([
    ['a librarian', ['librarian']],
    ['an operator without roles', undefined],
  ])('%s sees the rules read-only with a note and no save', async (_, roles) => {
    signInAs(roles);
    open();
    await untilRead();
    expect(values()).toEqual(['5', '2', '10', '4', '500', '1']);
    expect(wrapper.get('.rules-read-only').text()).toBe(
      'Hanya administrator sekolah yang dapat mengubah aturan peminjaman.',
    );
    expect(saveButton().exists()).toBe(false);
    const fields = wrapper.findAll('.settings-view input');
    expect(fields.length).toBeGreaterThan(0);
    expect(fields.every((field) => field.element.disabled)).toBe(true);
  });

  it('an administrator sees no note and may save', async () => {
    open();
    await untilRead();
    expect(wrapper.find('.rules-read-only').exists()).toBe(false);
    expect(saveButton().attributes('disabled')).toBeUndefined();
  });
});

describe('the rules that refuse a loan', () => {
  const blockSwitch = () => wrapper.get('input[name=block_lending_when_overdue]');
  const fineLimit = () => wrapper.get('input[name=block_lending_fine_above]');

  it('show their labels and defaults; the fine limit is open only while the switch is on', async () => {
    answers.read = () => new Promise(() => {});
    open();
    expect(wrapper.text()).toContain('Tolak peminjaman bila ada keterlambatan');
    expect(wrapper.text()).toContain('Batas Denda Belum Lunas untuk Meminjam (Rp)');
    expect(blockSwitch().element.checked).toBe(false);
    expect(fineLimit().element.value).toBe('0');
    expect(fineLimit().element.disabled).toBe(true);
    await blockSwitch().setValue(true);
    expect(fineLimit().element.disabled).toBe(false);
  });

  it('are read from the record and sent as 0/1 and rupiah', async () => {
    answers.read = () => ({
      body: { data: { ...rules, block_lending_when_overdue: 1, block_lending_fine_above: 5000 } },
    });
    open();
    await untilRead();
    expect(blockSwitch().element.checked).toBe(true);
    expect(fineLimit().element.value).toBe('5000');
    await fineLimit().setValue('7500');
    await save();
    expect(saved()[0]).toMatchObject({ block_lending_when_overdue: 1, block_lending_fine_above: 7500 });
    await blockSwitch().setValue(false);
    await saveButton().trigger('click');
    await vi.waitFor(() => expect(saved()).toHaveLength(2));
    expect(saved()[1]).toMatchObject({ block_lending_when_overdue: 0 });
  });
});
