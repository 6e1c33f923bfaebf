import { beforeEach, describe, expect, it, vi } from 'vitest';
import { flushPromises } from '@vue/test-utils';
import { createPinia, setActivePinia } from 'pinia';
import { defineComponent, h } from 'vue';
import Swal from 'sweetalert2';
import { sendWindowEvent, windowEvents } from '../../lib/events.js';
import { useWorkspaceStore } from '../../stores/workspace.js';
import { startDeskServiceDouble } from '../../testing/deskServiceDouble.js';
import { mountWithStores } from '../../testing/mountWithStores.js';
import CirculationDeskTab from './CirculationDeskTab.vue';
import { useDeskFlow } from './useDeskFlow.js';
import { muteTones } from '../../testing/muteTones.js';
import { useScriptedService } from '../../testing/scriptedService.js';
import { cleanUpViewsAfterEach } from '../../testing/viewCleanup.js';

const hostileName = '<img src=x onerror=alert(1)>';
const hostileTitle = '"><b>x</b>';

const ani = {
  member: {
    id: 5,
    name: 'Ani Lestari',
    borrower_type: 'student',
    identifier: '0081234228',
    class_or_position: 'VII A',
    unpaid_fines_total: 12500,
  },
  active_loans: [
    { id: 31, book: { title: 'Laskar Pelangi' }, due_date: '2000-01-10' },
    { id: 32, book_title: 'Bumi Manusia', due_date: '2999-03-05' },
  ],
  policy: { max_borrow_books: 6, loan_duration_days: 14 },
};

const books = {
  'BK-1': { id: 1, title: 'Satu', author: 'Penulis Satu', barcode: 'BK-1', ddc_code: '320', available_copies: 2 },
  'BK-2': { id: 2, title: 'Dua', barcode: 'BK-2', ddc_class: '800' },
  'BK-3': { id: 3, book_id: 303, title: 'Tiga', call_number: '297 RAH s', barcode: 'BK-3', available_copies: 1 },
  'BK-0': { id: 4, title: 'Habis', barcode: 'BK-0', available_copies: 0 },
  'BK-X': { id: 6, title: hostileTitle, barcode: 'BK-X', available_copies: 1 },
  'BK-X0': { id: 7, title: hostileTitle, barcode: 'BK-X0', available_copies: null },
};

let answers;
let wrapper;
let tones;
const service = useScriptedService(() => startDeskServiceDouble(() => answers));

beforeEach(() => {
  answers = {
    scanMember: () => ({ body: { data: ani } }),
    scanBook: (body) =>
      books[body.qr_content]
        ? { body: { data: { book: books[body.qr_content] } } }
        : { status: 404, body: { message: 'Buku tidak terdaftar.' } },
    lend: () => ({ status: 201, body: { data: {} } }),
    loans: () => ({ body: { data: [] } }),
    returnLoan: () => ({ body: { data: {} } }),
    payFines: () => ({ status: 201, body: { data: { unpaid_fines_total: 0 } } }),
    dashboard: () => ({ body: { data: { overdue_loans: 0, unpaid_fines_total: 0 } } }),
  };
  tones = muteTones(['playScanBeep', 'playSuccess', 'playError', 'playWarning']);
});
cleanUpViewsAfterEach();

function open() {
  ({ wrapper } = mountWithStores(CirculationDeskTab));
  return wrapper;
}

const memberInput = () => wrapper.get('input[name=memberCode]');
const bookInput = () => wrapper.get('input[name=bookCode]');
const dialogTitle = () => document.querySelector('.swal2-title')?.textContent;
const dialogBody = () => document.querySelector('.swal2-html-container');
const confirmColour = () =>
  document.querySelector('.swal2-confirm').style.getPropertyValue('--swal2-confirm-button-background-color');
const sent = (path) => service.requests.filter((r) => r.path === `/api/modules/perpustakaan/${path}`);
const heard = () => Object.entries(tones).flatMap(([name, spy]) => spy.mock.calls.map(() => name));

async function settle() {
  await vi.waitFor(() => {
    if (wrapper.find('.fa-spin').exists()) throw new Error('still busy');
  });
  await flushPromises();
}

// Types the code and presses Enter, as a scanner does.
async function scanInto(input, code) {
  await input.setValue(code);
  await input.trigger('keydown', { key: 'Enter' });
  await input.trigger('keyup', { key: 'Enter' });
  await settle();
}

async function identifyAni() {
  await scanInto(memberInput(), '0081234228');
  tones.playScanBeep.mockClear();
  tones.playSuccess.mockClear();
}

// A code or a borrow request handed to the desk from elsewhere, as the frame and the views do.
const handToDesk = (handOver) => useWorkspaceStore().handToDesk(handOver);

async function untilDialog(title) {
  await vi.waitFor(() => expect(dialogTitle()).toBe(title));
}

async function closeDialog() {
  document.querySelector('.swal2-confirm').click();
  await vi.waitFor(() => expect(Swal.isVisible()).toBe(false));
  await flushPromises();
}

// Confirms a dialog that is followed by another one.
async function confirmDialog() {
  const title = dialogTitle();
  document.querySelector('.swal2-confirm').click();
  await vi.waitFor(() => expect(dialogTitle()).not.toBe(title));
}

// A mouse drag of `row` onto `target`, as pointer events: press, move past the threshold, release.
function pointer(type, element, x) {
  element.dispatchEvent(
    new PointerEvent(type, {
      bubbles: true,
      cancelable: true,
      pointerId: 1,
      pointerType: 'mouse',
      button: 0,
      clientX: x,
      clientY: 10,
    }),
  );
}
async function dragOnto(row, target) {
  pointer('pointerdown', row.element, 10);
  pointer('pointermove', target.element, 60);
  await flushPromises();
}
async function release(target) {
  pointer('pointerup', target.element, 60);
  await flushPromises();
}

function press(key, modifiers = {}) {
  window.dispatchEvent(new KeyboardEvent('keydown', { key, cancelable: true, ...modifiers }));
}

describe('member scan', () => {
  it('fills the panel from the answer and moves to the book field', async () => {
    localStorage.setItem('kawira_school_id', '1');
    open();
    await scanInto(memberInput(), '  0081234228 ');
    expect(sent('qr/scan-member')[0].body).toMatchObject({
      qr_content: '0081234228',
      nisn: '0081234228',
      school_id: '1',
    });
    const panel = wrapper.get('.member-panel').text();
    expect(panel).toContain('Ani Lestari');
    expect(panel).toContain('Siswa');
    expect(panel).toContain('NISN: 0081234228');
    expect(panel).toContain('VII A');
    expect(wrapper.get('.loans-tile').text()).toContain('2 / 6');
    expect(wrapper.get('.fines-tile').text()).toContain('Rp 12.500');
    expect(wrapper.get('.loans-count').text()).toBe('(2 buku)');
    expect(wrapper.get('.loan-duration').text()).toMatch(/Durasi Pinjam: 14 Hari \(Jatuh tempo: \d{2} \w{3} \d{4}\)/);
    const loans = wrapper.findAll('.active-loan').map((row) => row.text());
    expect(loans[0]).toContain('Laskar Pelangi');
    expect(loans[0]).toContain('Jatuh Tempo: 10 Jan 2000');
    expect(loans[0]).toContain('TERLAMBAT');
    expect(loans[1]).toContain('Bumi Manusia');
    expect(loans[1]).not.toContain('TERLAMBAT');
    expect(memberInput().element.value).toBe('');
    expect(heard()).toEqual(['playScanBeep', 'playSuccess']);
    await vi.waitFor(() => expect(document.activeElement).toBe(bookInput().element));
  });

  it('a scan of blanks does nothing, not even a sound', async () => {
    open();
    await scanInto(memberInput(), '   ');
    expect(service.requests).toHaveLength(0);
    expect(heard()).toEqual([]);
    expect(wrapper.get('.member-search-button').element.disabled).toBe(true);
  });

  it.each([
    ['an answer without data', () => ({ body: { message: 'ok' } }), 'Data anggota tidak ditemukan.'],
    [
      'a member without id or name',
      () => ({ body: { data: { member: { nis: '1' } } } }),
      'Data anggota tidak ditemukan.',
    ],
    [
      'a refusal with a message',
      () => ({ status: 404, body: { message: 'Kartu tidak dikenal.' } }),
      'Kartu tidak dikenal.',
    ],
    ['a refusal without one', () => ({ status: 500, body: {} }), 'Request failed with status code 500'],
  ])('%s: "Anggota Tidak Dikenali" and the desk unchanged', async (_, answer, text) => {
    open();
    answers.scanMember = answer;
    await scanInto(memberInput(), 'X-99');
    await untilDialog('Anggota Tidak Dikenali');
    expect(dialogBody().textContent).toBe(text);
    expect(confirmColour()).toBe('#ef4444');
    expect(heard()).toEqual(['playScanBeep', 'playError']);
    expect(memberInput().element.value).toBe('X-99');
    expect(wrapper.text()).toContain('Belum Ada Anggota Terpilih');
    expect(bookInput().element.disabled).toBe(true);
  });

  it('a member without photo, name or number shows "A", "NIP: -" and "Aktif"', async () => {
    answers.scanMember = () => ({
      body: { data: { id: 9, borrower_type: 'employee', active_loans: [], max_quota: 2 } },
    });
    open();
    await scanInto(memberInput(), 'P-9');
    expect(wrapper.get('.member-avatar').text()).toBe('A');
    expect(wrapper.get('.member-badge').text()).toBe('Guru / Pegawai');
    expect(wrapper.get('.member-identity').text()).toBe('NIP: -');
    expect(wrapper.get('.member-class').text()).toBe('Aktif');
    expect(wrapper.get('.loans-tile').text()).toContain('0 / 2');
    expect(wrapper.text()).toContain('Tidak ada peminjaman aktif.');
  });
});

describe('book scan', () => {
  it('adds the book as a row with its codes and empties the field', async () => {
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-3');
    await scanInto(bookInput(), 'BK-2');
    const cells = (row) => row.findAll('td').map((td) => td.text().replace(/\s+/g, ' ').trim());
    expect(wrapper.findAll('.basket-row').map(cells)).toEqual([
      ['', '1', '297 RAH s', 'Tiga', '- DDC -', ''],
      ['', '2', 'BK-2', 'Dua', '- 800', ''],
    ]);
    expect(wrapper.get('.basket-count').text()).toBe('2 Buku');
    expect(wrapper.get('.lending-summary').text()).toBe('Siap meminjamkan 2 buku kepada Ani Lestari');
    expect(bookInput().element.value).toBe('');
    expect(heard()).toEqual(['playScanBeep', 'playScanBeep', 'playSuccess', 'playSuccess']);
  });

  // The book field and its button are disabled without a member; the check guards the operation itself.
  it('without a member: warning, no request, focus to the member field', async () => {
    open();
    wrapper.vm.bookCode = 'BK-1';
    await wrapper.vm.scanBook();
    await untilDialog('Pindai Anggota Dahulu');
    expect(dialogBody().textContent).toBe('Harap pindai kartu anggota siswa/guru terlebih dahulu.');
    expect(confirmColour()).toBe('#4f46e5');
    expect(sent('qr/scan-book')).toHaveLength(0);
    expect(heard()).toEqual(['playWarning']);
    await vi.waitFor(() => expect(document.activeElement).toBe(memberInput().element));
  });

  it('quota before duplicate: with 2 out and a quota of 3 the second book and a duplicate get the quota', async () => {
    answers.scanMember = () => ({ body: { data: { ...ani, policy: { max_borrow_books: 3 } } } });
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-1');
    await scanInto(bookInput(), 'BK-2');
    await untilDialog('Batas Kuota Pinjam Tercapai');
    expect(dialogBody().textContent).toBe('Anggota ini hanya diizinkan meminjam maksimal 3 buku sekaligus.');
    expect(document.querySelector('.swal2-icon.swal2-warning')).not.toBeNull();
    expect(confirmColour()).toBe('#f59e0b');
    expect(bookInput().element.value).toBe('BK-2');
    await closeDialog();
    await scanInto(bookInput(), 'BK-1');
    await untilDialog('Batas Kuota Pinjam Tercapai');
    expect(sent('qr/scan-book')).toHaveLength(1);
    expect(tones.playError).toHaveBeenCalledTimes(2);
  });

  it('the same code twice: "Buku Sudah di Keranjang" and an empty field; another code of the same book is added', async () => {
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-1');
    await scanInto(bookInput(), 'BK-1');
    await untilDialog('Buku Sudah di Keranjang');
    expect(dialogBody().textContent).toBe('Buku ini sudah dimasukkan ke dalam daftar pinjaman.');
    expect(document.querySelector('.swal2-icon.swal2-info')).not.toBeNull();
    expect(bookInput().element.value).toBe('');
    expect(tones.playWarning).toHaveBeenCalledOnce();
    expect(sent('qr/scan-book')).toHaveLength(1);
  });

  it.each([
    ['0 copies', 'BK-0', 'Habis'],
    ['null copies', 'BK-X0', hostileTitle],
  ])('%s: "Stok Buku Habis", not added, the field keeps the code', async (_, code, title) => {
    open();
    await identifyAni();
    await scanInto(bookInput(), code);
    await untilDialog('Stok Buku Habis');
    expect(dialogBody().textContent).toBe(`Seluruh eksemplar buku "${title}" sedang dipinjam atau tidak tersedia.`);
    expect(dialogBody().querySelector('b')).toBeNull();
    expect(wrapper.findAll('.basket-row')).toHaveLength(0);
    expect(bookInput().element.value).toBe(code);
    expect(heard()).toEqual(['playScanBeep', 'playError']);
  });

  it('a title with no copy on the shelf names who has each copy, the nearest due date first', async () => {
    answers.scanBook = () => ({
      body: {
        data: {
          book: books['BK-0'],
          holders: [
            {
              barcode: 'INV-1',
              status: 'borrowed',
              borrower_name: 'Budi',
              borrower_class: 'VII B',
              due_date: '2025-03-04',
            },
            {
              barcode: 'INV-2',
              status: 'borrowed',
              borrower_name: '<b>Cici</b>',
              borrower_class: null,
              due_date: '2025-03-09',
            },
          ],
        },
      },
    });
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-0');
    await untilDialog('Stok Buku Habis');
    expect(dialogBody().querySelector('p').textContent).toBe(
      'Seluruh eksemplar buku "Habis" sedang dipinjam atau tidak tersedia.',
    );
    expect(dialogBody().querySelector('.nearest-due').textContent).toBe('Paling cepat kembali: 04 Mar 2025');
    expect([...dialogBody().querySelectorAll('.copy-holders li')].map((line) => line.textContent)).toEqual([
      'INV-1: Budi (VII B), jatuh tempo 04 Mar 2025',
      'INV-2: <b>Cici</b>, jatuh tempo 09 Mar 2025',
    ]);
    expect(dialogBody().querySelector('b')).toBeNull();
    expect(wrapper.findAll('.basket-row')).toHaveLength(0);
  });

  it('"Pesan" in "Stok Buku Habis" queues the member on the desk for the title and says where', async () => {
    answers.placeHold = () => ({
      status: 201,
      body: {
        data: { id: 8, book_id: 4, book_title: 'Habis', member_name: 'Ani Lestari', status: 'queued', position: 2 },
      },
    });
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-0');
    await untilDialog('Stok Buku Habis');
    document.querySelector('.swal2-deny').click();
    await untilDialog('Pesanan Dicatat');
    expect(document.querySelector('.swal2-html-container').textContent).toBe(
      'Ani Lestari masuk antrean buku "Habis" (urutan ke-2). Eksemplar yang kembali akan disimpan untuknya.',
    );
    expect(sent('holds').map((r) => r.body)).toEqual([
      { member_id: 5, book_id: 4, request_key: expect.stringMatching(/^[0-9a-f]{32}$/) },
    ]);
    expect(wrapper.findAll('.basket-row')).toHaveLength(0);
  });

  it('a copy kept for the member is added to the basket though the shelf has none, and the panel names it', async () => {
    const kept = {
      id: 8,
      book_id: 4,
      book_title: 'Habis',
      status: 'ready',
      copy_barcode: 'INV-4',
      ready_until: '2025-03-06',
    };
    answers.scanMember = () => ({ body: { data: { ...ani, ready_holds: [kept] } } });
    open();
    await identifyAni();
    expect(wrapper.get('.ready-holds .ready-hold').text()).toBe('Habis — INV-4, disimpan sampai 06 Mar 2025');
    await scanInto(bookInput(), 'BK-0');
    expect(dialogTitle()).toBeUndefined();
    expect(wrapper.findAll('.basket-row')).toHaveLength(1);
  });

  it.each([
    [
      'a refusal with a message',
      (body) => ({ status: 404, body: { message: `Kode ${body.code} tidak ada.` } }),
      'Kode BK-9 tidak ada.',
    ],
    ['an answer without data', () => ({ body: {} }), 'Buku tidak ditemukan.'],
  ])('%s: "Buku Tidak Ditemukan"', async (_, answer, text) => {
    open();
    await identifyAni();
    answers.scanBook = answer;
    await scanInto(bookInput(), 'BK-9');
    await untilDialog('Buku Tidak Ditemukan');
    expect(dialogBody().textContent).toBe(text);
    expect(wrapper.find('.book-add-button .fa-spin').exists()).toBe(false);
  });

  it('the due-date preview follows the calendar when the desk stays open past midnight', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2025-03-01T16:59:00Z'));
    open();
    await identifyAni();
    expect(wrapper.get('.loan-duration').text()).toContain('(Jatuh tempo: 15 Mar 2025)');
    vi.setSystemTime(new Date('2025-03-01T17:01:00Z'));
    await scanInto(bookInput(), 'BK-1');
    expect(wrapper.get('.loan-duration').text()).toContain('(Jatuh tempo: 16 Mar 2025)');
  });

  it("the due-date preview moves past the school's closed days sent with the member's rules", async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2025-03-24T03:00:00Z'));
    const closedDays = [{ id: 1, name: 'Libur Idul Fitri', start_date: '2025-03-29', end_date: '2025-04-11' }];
    answers.scanMember = () => ({
      body: { data: { ...ani, policy: { max_borrow_books: 6, loan_duration_days: 7, closed_days: closedDays } } },
    });
    open();
    await identifyAni();
    expect(wrapper.get('.loan-duration').text()).toContain('(Jatuh tempo: 12 Apr 2025)');
  });

  it('the trash button removes the row with a beep', async () => {
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-1');
    await scanInto(bookInput(), 'BK-2');
    tones.playScanBeep.mockClear();
    await wrapper.findAll('.remove-button')[0].trigger('click');
    expect(wrapper.findAll('.basket-row').map((row) => row.text())).toEqual([expect.stringContaining('Dua')]);
    expect(tones.playScanBeep).toHaveBeenCalledOnce();
  });
});

describe('lending', () => {
  async function basketOf(...codes) {
    open();
    await identifyAni();
    for (const code of codes) await scanInto(bookInput(), code);
    tones.playScanBeep.mockClear();
    tones.playSuccess.mockClear();
  }

  // The service's answer to a loan: the loan record it wrote.
  const loanOf = (body) => ({
    status: 201,
    body: {
      data: { id: 900 + Number(body.book_id), book: { title: `Pinjaman ${body.book_id}` }, due_date: '2999-01-01' },
    },
  });

  it('F10 lends one book after the other; a partial result says so, the refused book stays with its reason', async () => {
    await basketOf('BK-1', 'BK-3', 'BK-2');
    answers.lend = (body) =>
      body.book_id === 303 ? { status: 422, body: { message: 'Eksemplar sedang dipinjam.' } } : loanOf(body);
    press('F10');
    await untilDialog('2 dari 3 buku dipinjamkan');
    expect(sent('loans').map((r) => r.body.book_id)).toEqual([1, 303, 2]);
    expect(sent('loans')[0].body).toMatchObject({ borrower_type: 'student', borrower_id: 5, loan_days: 14 });
    const body = dialogBody();
    expect(body.textContent).toContain('Buku berhasil dipinjamkan kepada Ani Lestari.');
    expect(body.textContent).toContain('Berhasil: 2 buku');
    expect(body.textContent).toMatch(/Jatuh Tempo: \d{2} \w{3} \d{4}/);
    expect([...body.querySelectorAll('.lent-books div')].map((line) => line.textContent)).toEqual(['✓ Satu', '✓ Dua']);
    expect([...body.querySelectorAll('.refused-books div')].map((line) => line.textContent)).toEqual([
      '✗ Tiga: Eksemplar sedang dipinjam.',
    ]);
    expect(document.querySelector('.swal2-icon.swal2-warning')).not.toBeNull();
    expect(confirmColour()).toBe('#4f46e5');
    expect(heard()).toEqual(['playWarning']);
    await closeDialog();
    expect(wrapper.get('.member-name').text()).toBe('Ani Lestari');
    expect(wrapper.findAll('.basket-row').map((row) => row.get('td:nth-child(4) p').text())).toEqual(['Tiga']);
    expect(wrapper.get('.basket-refusal').text()).toBe('Eksemplar sedang dipinjam.');
    expect(wrapper.get('.loans-tile').text()).toContain('4 / 6');
    expect(wrapper.findAll('.active-loan').map((row) => row.get('p').text())).toEqual([
      'Laskar Pelangi',
      'Bumi Manusia',
      'Pinjaman 1',
      'Pinjaman 2',
    ]);
    await vi.waitFor(() => expect(document.activeElement).toBe(bookInput().element));
  });

  it('all lent: "Peminjaman Berhasil!", and the desk resets when the dialog closes', async () => {
    await basketOf('BK-1', 'BK-2');
    answers.lend = loanOf;
    press('F10');
    await untilDialog('Peminjaman Berhasil!');
    expect(document.querySelector('.swal2-icon.swal2-success')).not.toBeNull();
    expect(dialogBody().querySelector('.refused-books')).toBeNull();
    expect(tones.playSuccess).toHaveBeenCalledOnce();
    expect(wrapper.get('.member-name').text()).toBe('Ani Lestari');
    await closeDialog();
    expect(wrapper.text()).toContain('Belum Ada Anggota Terpilih');
    expect(wrapper.findAll('.basket-row')).toHaveLength(0);
    expect(wrapper.get('.loan-duration').text()).toContain('14 Hari');
    await vi.waitFor(() => expect(document.activeElement).toBe(memberInput().element));
  });

  it('every basket entry carries its own request key, and keeps it for the next run', async () => {
    await basketOf('BK-1', 'BK-2');
    answers.lend = (body) => (body.book_id === 2 ? { status: 422, body: { message: 'Tolak.' } } : loanOf(body));
    press('F10');
    await untilDialog('1 dari 2 buku dipinjamkan');
    await closeDialog();
    answers.lend = loanOf;
    press('F10');
    await untilDialog('Peminjaman Berhasil!');
    const keys = sent('loans').map((r) => r.body.request_key);
    expect(keys).toHaveLength(3);
    keys.forEach((key) => expect(key).toMatch(/^[0-9a-f]{32}$/));
    expect(keys[0]).not.toBe(keys[1]);
    expect(keys[2]).toBe(keys[1]);
  });

  it('all refused: "Peminjaman Gagal" and member and basket kept', async () => {
    await basketOf('BK-1', 'BK-2');
    answers.lend = (body) => ({ status: 422, body: { message: `Tolak ${body.book_id}` } });
    await wrapper.get('.lend-button').trigger('click');
    await untilDialog('Peminjaman Gagal');
    expect([...dialogBody().querySelectorAll(':scope > div > div')].map((line) => line.textContent)).toEqual([
      '• Satu: Tolak 1',
      '• Dua: Tolak 2',
    ]);
    expect(confirmColour()).toBe('#ef4444');
    expect(tones.playError).toHaveBeenCalledOnce();
    await closeDialog();
    expect(wrapper.get('.member-name').text()).toBe('Ani Lestari');
    expect(wrapper.findAll('.basket-refusal').map((line) => line.text())).toEqual(['Tolak 1', 'Tolak 2']);
    expect(wrapper.findAll('.basket-row')).toHaveLength(2);
  });

  it('a second run cannot start while one is in progress', async () => {
    await basketOf('BK-1');
    let release;
    answers.lend = () => new Promise((resolve) => (release = () => resolve({ status: 201, body: {} })));
    press('F10');
    await vi.waitFor(() => expect(release).toBeTypeOf('function'));
    expect(wrapper.get('.lend-button').element.disabled).toBe(true);
    press('F10');
    await wrapper.get('.lend-button').trigger('click');
    release();
    await untilDialog('Peminjaman Berhasil!');
    expect(sent('loans')).toHaveLength(1);
  });

  it('the lending button is disabled with an empty basket', async () => {
    open();
    await identifyAni();
    expect(wrapper.get('.lend-button').element.disabled).toBe(true);
    expect(wrapper.get('.lending-summary').text()).toBe('Tambahkan buku ke keranjang terlebih dahulu');
    press('F10');
    await flushPromises();
    expect(sent('loans')).toHaveLength(0);
  });

  it('a drop asks first and then lends the whole basket', async () => {
    await basketOf('BK-1', 'BK-2');
    const rows = wrapper.findAll('.basket-row');
    const area = wrapper.get('.loan-area');
    await dragOnto(rows[1], area);
    expect(rows[1].classes()).toContain('opacity-50');
    expect(area.classes()).toContain('border-indigo-500');
    expect(area.text()).toContain('Lepas untuk memproses pinjaman buku ini');
    await release(area);
    expect(area.classes()).not.toContain('border-indigo-500');
    expect(rows[1].classes()).not.toContain('opacity-50');
    await untilDialog('Konfirmasi Peminjaman?');
    expect(dialogBody().textContent).toBe('Proses peminjaman 2 buku kepada Ani Lestari?');
    expect(document.querySelector('.swal2-confirm').textContent).toBe('Ya, Pinjam Sekarang');
    expect(document.querySelector('.swal2-cancel').textContent).toBe('Batal');
    expect(sent('loans')).toHaveLength(0);
    await confirmDialog();
    await untilDialog('Peminjaman Berhasil!');
    expect(sent('loans').map((r) => r.body.book_id)).toEqual([1, 2]);
  });

  // The loan area shows only with a member; the check guards the operation itself.
  it('a drop without a member warns', async () => {
    let flow;
    mountWithStores(
      defineComponent({
        setup() {
          flow = useDeskFlow();
          return () => h('div');
        },
      }),
    );
    await flow.onLoanDrop();
    await untilDialog('Pilih Anggota Dahulu');
    expect(dialogBody().textContent).toBe('Harap pindai kartu anggota terlebih dahulu.');
    expect(tones.playWarning).toHaveBeenCalledOnce();
  });
});

describe('returns', () => {
  async function openReturnDialog() {
    open();
    await identifyAni();
    await wrapper.findAll('.return-button')[0].trigger('click');
    await untilDialog('Pengembalian Buku');
  }

  it('offers the four conditions with the selection focused', async () => {
    await openReturnDialog();
    const select = document.querySelector('#return-condition');
    expect([...select.options].map((o) => [o.value, o.textContent])).toEqual([
      ['good', 'Baik (Sempurna)'],
      ['minor_damage', 'Rusak Ringan (Robek Sedikit / Tercoret)'],
      ['major_damage', 'Rusak Berat (Halaman Hilang / Basah)'],
      ['lost', 'Hilang'],
    ]);
    expect(select.value).toBe('good');
    expect(document.activeElement).toBe(select);
    expect(document.querySelector('#return-fine').value).toBe('0');
    expect(dialogBody().querySelector('p').textContent).toBe('Laskar Pelangi');
    expect(document.querySelector('.swal2-confirm').textContent).toBe('Kembalikan Buku');
  });

  it.each([
    ['minor_damage', '2500', 2500],
    ['good', '', 0],
    ['lost', '-1000', -1000],
    ['major_damage', '1500.5', 1500.5],
  ])(
    '%s with fine "%s" sends %s with a key; the member is read again for the loans and fines',
    async (condition, fine, amount) => {
      await openReturnDialog();
      // The service as it stands after the return: the loan closed, its fine owed.
      answers.scanMember = () => ({
        body: {
          data: { ...ani, member: { ...ani.member, unpaid_fines_total: 16500 }, active_loans: [ani.active_loans[1]] },
        },
      });
      document.querySelector('#return-condition').value = condition;
      document.querySelector('#return-fine').value = fine;
      await confirmDialog();
      await untilDialog('Buku Telah Dikembalikan');
      expect(sent('loans/31/return')[0].body).toEqual({
        condition,
        fine_amount: amount,
        request_key: expect.stringMatching(/^[0-9a-f]{32}$/),
      });
      expect(document.querySelector('.swal2-confirm').style.display).toBe('none');
      expect(wrapper.findAll('.active-loan').map((row) => row.text())).toEqual([
        expect.stringContaining('Bumi Manusia'),
      ]);
      expect(wrapper.get('.loans-tile').text()).toContain('1 / 6');
      await vi.waitFor(() => expect(wrapper.get('.fines-tile').text()).toContain('Rp 16.500'));
      expect(sent('qr/scan-member').map((r) => r.body.code)).toEqual(['0081234228', '0081234228']);
      expect(tones.playSuccess).toHaveBeenCalledOnce();
    },
  );

  it('a refused return keeps the loan', async () => {
    answers.returnLoan = () => ({ status: 409, body: { message: 'Pinjaman sudah ditutup.' } });
    await openReturnDialog();
    await confirmDialog();
    await untilDialog('Gagal Mengembalikan');
    expect(dialogBody().textContent).toBe('Pinjaman sudah ditutup.');
    expect(confirmColour()).toBe('');
    expect(wrapper.findAll('.active-loan')).toHaveLength(2);
    expect(tones.playError).toHaveBeenCalledOnce();
  });

  it('cancelling sends nothing', async () => {
    await openReturnDialog();
    document.querySelector('.swal2-cancel').click();
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(false));
    await flushPromises();
    expect(sent('loans/31/return')).toHaveLength(0);
  });
});

describe('quick return', () => {
  async function quickReturnOf(code) {
    sendWindowEvent(windowEvents.openReturn);
    await untilDialog('Pindai Pengembalian Kilat');
    expect(document.querySelector('.swal2-input-label').textContent).toBe(
      'Masukkan / Pindai Barcode Buku yang Dikembalikan',
    );
    expect(document.querySelector('.swal2-input').placeholder).toBe('Barcode / No. Induk buku...');
    document.querySelector('.swal2-input').value = code;
    await closeDialog();
  }

  it('returns a loaned book by its code without a member', async () => {
    open();
    answers.scanBook = () => ({ body: { data: { book: books['BK-X'] } } });
    answers.loans = () => ({ body: { data: [{ id: 31 }] } });
    await quickReturnOf('  BK-X ');
    await untilDialog('Pengembalian Berhasil!');
    expect(dialogBody().textContent).toBe(`Buku ${hostileTitle} telah berhasil dicatat kembali ke perpustakaan.`);
    expect(dialogBody().querySelector('b').textContent).toBe(hostileTitle);
    expect(confirmColour()).toBe('#10b981');
    expect(sent('loans/31/return')[0].body).toMatchObject({ pay_now: false });
    expect(tones.playSuccess).toHaveBeenCalledOnce();
    expect(tones.playScanBeep).not.toHaveBeenCalled();
  });

  it('a book that is not out: "Pengembalian Gagal" naming it', async () => {
    open();
    await quickReturnOf('BK-1');
    await untilDialog('Pengembalian Gagal');
    expect(dialogBody().textContent).toBe('Buku "Satu" tidak sedang dalam status dipinjam.');
    expect(confirmColour()).toBe('#ef4444');
    expect(tones.playError).toHaveBeenCalledOnce();
  });

  it('an empty field does nothing', async () => {
    open();
    await quickReturnOf('   ');
    expect(service.requests).toHaveLength(0);
    expect(heard()).toEqual([]);
  });
});

describe('keys and events', () => {
  it('F1 and F2 move the focus, Escape resets and keeps the loan days', async () => {
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-1');
    press('F1');
    await vi.waitFor(() => expect(document.activeElement).toBe(memberInput().element));
    press('F2');
    await vi.waitFor(() => expect(document.activeElement).toBe(bookInput().element));
    press('F1', { ctrlKey: true }); // Ctrl+F1 folds the ribbon and leaves the focus alone
    await flushPromises();
    expect(document.activeElement).toBe(bookInput().element);
    await bookInput().setValue('BK-2');
    press('Escape');
    await flushPromises();
    expect(wrapper.text()).toContain('Belum Ada Anggota Terpilih');
    expect(wrapper.text()).toContain('Keranjang Peminjaman Kosong');
    expect(bookInput().element.value).toBe('');
    expect(wrapper.get('.loan-duration').text()).toContain('14 Hari');
    await vi.waitFor(() => expect(document.activeElement).toBe(memberInput().element));
  });

  it('keys pressed while a dialog is open leave the desk alone', async () => {
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-1');
    await scanInto(bookInput(), 'BK-0');
    await untilDialog('Stok Buku Habis');
    press('F10');
    document
      .querySelector('.swal2-popup')
      .dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));
    await flushPromises();
    expect(sent('loans')).toHaveLength(0);
    expect(wrapper.get('.member-name').text()).toBe('Ani Lestari');
    expect(wrapper.findAll('.basket-row')).toHaveLength(1);
  });

  it('a quick scan identifies the member first, then adds books, even another card', async () => {
    open();
    handToDesk({ code: '0081234228' });
    await vi.waitFor(() => expect(wrapper.find('.member-name').text()).toBe('Ani Lestari'));
    handToDesk({ code: 'BK-1' });
    await vi.waitFor(() => expect(wrapper.findAll('.basket-row')).toHaveLength(1));
    handToDesk({ code: '0081234228' });
    await untilDialog('Buku Tidak Ditemukan');
    handToDesk({ code: '' });
    await flushPromises();
    // The unknown book code is also tried as a card; it is the member on screen, so nothing changes.
    expect(sent('qr/scan-member')).toHaveLength(2);
    expect(wrapper.get('.member-name').text()).toBe('Ani Lestari');
    expect(sent('qr/scan-book').map((r) => r.body.code)).toEqual(['BK-1', '0081234228']);
  });

  it('after the desk ends its handlers are gone', async () => {
    open();
    wrapper.unmount();
    wrapper = null;
    handToDesk({ code: '0081234228' });
    sendWindowEvent(windowEvents.openReturn);
    await flushPromises();
    expect(service.requests).toHaveLength(0);
    expect(Swal.isVisible()).toBe(false);
  });

  it('a code handed over before the desk is open reaches it once, when it opens', async () => {
    const pinia = createPinia();
    setActivePinia(pinia);
    const workspace = useWorkspaceStore();
    workspace.handToDesk({ code: '0081234228' });
    expect(sent('qr/scan-member')).toHaveLength(0);
    ({ wrapper } = mountWithStores(CirculationDeskTab, { global: { plugins: [pinia] } }));
    await vi.waitFor(() => expect(wrapper.find('.member-name').text()).toBe('Ani Lestari'));
    expect(workspace.deskHandOvers).toEqual([]);
    // A desk built afresh (the next shift's) finds nothing left to read.
    wrapper.unmount();
    ({ wrapper } = mountWithStores(CirculationDeskTab, { global: { plugins: [pinia] } }));
    await flushPromises();
    expect(sent('qr/scan-member').map((r) => r.body.code)).toEqual(['0081234228']);
    expect(wrapper.text()).toContain('Belum Ada Anggota Terpilih');
  });
});

describe('record values stay text', () => {
  it('a hostile member name and book title show literally on the screen and in every dialog', async () => {
    answers.scanMember = () => ({ body: { data: { ...ani, member: { ...ani.member, name: hostileName } } } });
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-X');
    expect(wrapper.get('.member-name').text()).toBe(hostileName);
    expect(wrapper.get('.member-avatar').text()).toBe('<');
    expect(wrapper.get('.basket-row').text()).toContain(hostileTitle);
    expect(wrapper.get('.lending-summary').text()).toContain(hostileName);
    expect(document.querySelector('.circulation-desk img, .basket-row b')).toBeNull();

    await dragOnto(wrapper.get('.basket-row'), wrapper.get('.loan-area'));
    await release(wrapper.get('.loan-area'));
    await untilDialog('Konfirmasi Peminjaman?');
    expect(dialogBody().textContent).toBe(`Proses peminjaman 1 buku kepada ${hostileName}?`);
    expect(dialogBody().querySelector('img')).toBeNull();
    document.querySelector('.swal2-cancel').click();
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(false));

    answers.lend = () => ({ status: 422, body: { message: '<i>ditolak</i>' } });
    press('F10');
    await untilDialog('Peminjaman Gagal');
    expect(dialogBody().textContent).toBe(`• ${hostileTitle}: <i>ditolak</i>`);
    expect(dialogBody().querySelector('b, i')).toBeNull();
    await closeDialog();

    answers.lend = () => ({ status: 201, body: {} });
    press('F10');
    await untilDialog('Peminjaman Berhasil!');
    expect(dialogBody().textContent).toContain(`kepada ${hostileName}.`);
    expect(dialogBody().querySelector('.lent-books').textContent).toBe(`✓ ${hostileTitle}`);
    expect(dialogBody().querySelector('img, .lent-books b')).toBeNull();
  });

  it('a hostile loan title stays text in the return dialog', async () => {
    answers.scanMember = () => ({
      body: { data: { ...ani, active_loans: [{ id: 31, book_title: hostileTitle, due_date: '' }] } },
    });
    open();
    await identifyAni();
    expect(wrapper.get('.active-loan').text()).toContain('Jatuh Tempo: -');
    await wrapper.get('.return-button').trigger('click');
    await untilDialog('Pengembalian Buku');
    expect(dialogBody().querySelector('p').textContent).toBe(hostileTitle);
    expect(dialogBody().querySelector('p b')).toBeNull();
  });
});

describe('the counter without surprises', () => {
  const copies = {
    'INV-000003': { book: { id: 1, title: 'Satu', barcode: 'BK-1', available_copies: 2 }, copy_barcode: 'INV-000003' },
    'INV-000004': { book: { id: 1, title: 'Satu', barcode: 'BK-1', available_copies: 2 }, copy_barcode: 'INV-000004' },
    'QR-INV-000004': {
      book: { id: 1, title: 'Satu', barcode: 'BK-1', available_copies: 2 },
      copy_barcode: 'INV-000004',
    },
  };
  beforeEach(() => {
    answers.scanBook = (body) =>
      copies[body.qr_content]
        ? { body: { data: copies[body.qr_content] } }
        : { status: 404, body: { message: 'Buku tidak terdaftar.' } };
  });

  it('the scanned copy is shown, lent, and refused when it comes again by another code', async () => {
    open();
    await identifyAni();
    await scanInto(bookInput(), 'INV-000004');
    expect(wrapper.get('.basket-row td:nth-child(3)').text()).toBe('INV-000004');
    await scanInto(bookInput(), 'QR-INV-000004');
    await untilDialog('Buku Sudah di Keranjang');
    await closeDialog();
    expect(bookInput().element.value).toBe('');
    await scanInto(bookInput(), 'INV-000003');
    expect(wrapper.findAll('.basket-row')).toHaveLength(2);
    press('F10');
    await untilDialog('Peminjaman Berhasil!');
    expect(sent('loans').map((r) => r.body.copy_barcode)).toEqual(['INV-000004', 'INV-000003']);
  });

  it.each([
    ['an unknown book', () => {}, 'NOPE', 'Buku Tidak Ditemukan'],
    ['a book without a copy on the shelf', () => {}, 'BK-0', 'Stok Buku Habis'],
  ])('after %s the code stays in the field, selected for the next read', async (_, setUp, code, title) => {
    answers.scanBook = (body) =>
      books[body.qr_content]
        ? { body: { data: { book: books[body.qr_content] } } }
        : { status: 404, body: { message: 'Buku tidak terdaftar.' } };
    answers.scanMember = (body) =>
      body.code === '0081234228'
        ? { body: { data: ani } }
        : { status: 404, body: { message: 'Anggota tidak terdaftar.' } };
    open();
    await identifyAni();
    await scanInto(bookInput(), code);
    await untilDialog(title);
    await closeDialog();
    const field = bookInput().element;
    await vi.waitFor(() => expect(document.activeElement).toBe(field));
    expect([field.value, field.selectionStart, field.selectionEnd]).toEqual([code, 0, code.length]);
  });

  it('a refused member card stays selected in the member field', async () => {
    answers.scanMember = () => ({ status: 404, body: { message: 'Anggota tidak terdaftar.' } });
    open();
    await scanInto(memberInput(), '0099');
    await untilDialog('Anggota Tidak Dikenali');
    await closeDialog();
    const field = memberInput().element;
    await vi.waitFor(() => expect(document.activeElement).toBe(field));
    expect([field.selectionStart, field.selectionEnd]).toEqual([0, 4]);
  });

  const budi = {
    member: { id: 9, name: 'Budi Santoso', borrower_type: 'student' },
    active_loans: [],
    policy: { max_borrow_books: 3, loan_duration_days: 7 },
  };

  it.each([
    [
      '"Kosongkan keranjang" (the default) serves the new member with an empty basket',
      '.swal2-deny',
      'Budi Santoso',
      0,
    ],
    ['"Ya, Pinjamkan kepada" serves the new member with the basket', '.swal2-confirm', 'Budi Santoso', 1],
    ['"Batal" keeps member and basket', '.swal2-cancel', 'Ani Lestari', 1],
  ])('a member card in the book field asks whose the basket is: %s', async (_, button, memberName, rows) => {
    answers.scanMember = (body) => ({ body: { data: body.code === '0099' ? budi : ani } });
    open();
    await identifyAni();
    await scanInto(bookInput(), 'INV-000004');
    await scanInto(bookInput(), '0099');
    await untilDialog('Kartu Anggota Terpindai');
    expect(dialogBody().textContent).toBe(
      'Kode 0099 bukan buku, melainkan kartu anggota Budi Santoso.Keranjang berisi 1 buku untuk Ani Lestari. Pinjamkan kepada Budi Santoso?',
    );
    document.querySelector(button).click();
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(false));
    await flushPromises();
    expect(wrapper.get('.member-name').text()).toBe(memberName);
    expect(wrapper.findAll('.basket-row')).toHaveLength(rows);
    expect(bookInput().element.value).toBe(memberName === 'Ani Lestari' ? '0099' : '');
    expect(sent('loans')).toHaveLength(0);
  });

  it('a member card in the book field with an empty basket serves that member at once', async () => {
    answers.scanMember = (body) => ({ body: { data: body.code === '0099' ? budi : ani } });
    open();
    await identifyAni();
    await scanInto(bookInput(), '0099');
    await vi.waitFor(() => expect(wrapper.get('.member-name').text()).toBe('Budi Santoso'));
    expect(Swal.isVisible()).toBe(false);
  });

  it('the return dialog shows the days late and the fine before it is confirmed', async () => {
    answers.scanMember = () => ({
      body: {
        data: {
          ...ani,
          active_loans: [
            { id: 31, book_title: 'Laskar Pelangi', due_date: '2000-01-10', days_late: 4, fine_accrued: 4000 },
          ],
        },
      },
    });
    open();
    await identifyAni();
    await wrapper.get('.return-button').trigger('click');
    await untilDialog('Pengembalian Buku');
    expect(dialogBody().querySelector('.return-lateness').textContent.replace(/\s+/g, ' ').trim()).toBe(
      'Terlambat: 4 hari Denda keterlambatan: Rp 4.000',
    );
  });

  it('the quick return names the borrower and the fine recorded as unpaid', async () => {
    answers.loans = () => ({
      body: { data: [{ id: 31, member_name: 'Ani Lestari', days_late: 4, fine_accrued: 4000 }] },
    });
    answers.returnLoan = () => ({
      body: { data: { id: 31, member_name: 'Ani Lestari', days_late: 4, fine_amount: 4000 } },
    });
    open();
    sendWindowEvent(windowEvents.openReturn);
    await untilDialog('Pindai Pengembalian Kilat');
    document.querySelector('.swal2-input').value = 'INV-000004';
    await confirmDialog();
    await untilDialog('Denda Keterlambatan');
    document.querySelector('.swal2-deny').click();
    await untilDialog('Pengembalian Berhasil!');
    expect(dialogBody().querySelector('.return-borrower').textContent).toBe('Peminjam: Ani Lestari');
    expect(dialogBody().querySelector('.return-fine').textContent).toBe(
      'Terlambat 4 hari. Denda Rp 4.000 dicatat sebagai tunggakan (belum lunas).',
    );
  });

  it('a title with two copies out asks whose loan to close, listing both borrowers', async () => {
    answers.scanBook = () => ({ body: { data: { book: books['BK-1'], copy_barcode: '' } } });
    answers.loans = () => ({
      body: {
        data: [
          { id: 30, member_name: 'Budi', due_date: '2025-03-01' },
          { id: 31, member: { name: hostileName }, due_date: '2025-03-02' },
        ],
      },
    });
    open();
    sendWindowEvent(windowEvents.openReturn);
    await untilDialog('Pindai Pengembalian Kilat');
    document.querySelector('.swal2-input').value = 'BK-1';
    await confirmDialog();
    await untilDialog('Pinjaman Siapa yang Dikembalikan?');
    const options = [...document.querySelectorAll('#return-borrower option')].map((o) => o.textContent);
    expect(options).toEqual(['Budi (Jatuh Tempo: 01 Mar 2025)', `${hostileName} (Jatuh Tempo: 02 Mar 2025)`]);
    document.querySelector('#return-borrower').value = '1';
    await confirmDialog();
    await untilDialog('Pengembalian Berhasil!');
    expect(sent('loans/31/return')).toHaveLength(1);
    expect(dialogBody().querySelector('.return-borrower').textContent).toBe(`Peminjam: ${hostileName}`);
  });
});

describe('the basket belongs to its member', () => {
  const budi = {
    member: { id: 9, name: hostileName, borrower_type: 'student' },
    active_loans: [],
    policy: { max_borrow_books: 3, loan_duration_days: 7 },
  };

  async function aniWithOneBook() {
    answers.scanMember = (body) => ({ body: { data: body.code === '0099' ? budi : ani } });
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-1');
  }

  it('another card in the member field asks, with the names as text and emptying as the default', async () => {
    await aniWithOneBook();
    await scanInto(memberInput(), '0099');
    await untilDialog('Kartu Anggota Terpindai');
    expect(dialogBody().textContent).toBe(
      `Keranjang berisi 1 buku untuk Ani Lestari. Pinjamkan kepada ${hostileName}?`,
    );
    expect(document.querySelector('.swal2-confirm').textContent).toBe(`Ya, Pinjamkan kepada ${hostileName}`);
    expect(document.querySelector('.swal2-deny').textContent).toBe('Kosongkan keranjang');
    expect(document.querySelector('.swal2-html-container img, .swal2-actions img')).toBeNull();
    expect(document.activeElement).toBe(document.querySelector('.swal2-deny'));
    expect(tones.playWarning).toHaveBeenCalledOnce();
  });

  it.each([
    ['"Kosongkan keranjang"', (popup) => popup.querySelector('.swal2-deny').click(), hostileName, 0],
    ['"Ya, Pinjamkan kepada"', (popup) => popup.querySelector('.swal2-confirm').click(), hostileName, 1],
    [
      'Escape',
      (popup) => popup.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })),
      'Ani Lestari',
      1,
    ],
  ])('%s in the member field', async (_, answer, memberName, rows) => {
    await aniWithOneBook();
    await scanInto(memberInput(), '0099');
    await untilDialog('Kartu Anggota Terpindai');
    answer(document.querySelector('.swal2-popup'));
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(false));
    await flushPromises();
    expect(wrapper.get('.member-name').text()).toBe(memberName);
    expect(wrapper.findAll('.basket-row')).toHaveLength(rows);
    expect(memberInput().element.value).toBe(memberName === 'Ani Lestari' ? '0099' : '');
    expect(sent('loans')).toHaveLength(0);
  });

  it("the same member's card again asks nothing and keeps the basket", async () => {
    await aniWithOneBook();
    await scanInto(memberInput(), '0081234228');
    expect(Swal.isVisible()).toBe(false);
    expect(wrapper.get('.member-name').text()).toBe('Ani Lestari');
    expect(wrapper.findAll('.basket-row')).toHaveLength(1);
  });
});

describe('a loan request without an answer', () => {
  // The lend answer cuts the connection: the request reached the service, no answer came back.
  const cutOff = (body, req) => {
    req.socket.destroy();
    return new Promise(() => {});
  };
  const keyOf = (req) => new URL(req.url, 'http://localhost').searchParams.get('request_key');

  async function unansweredBasket() {
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-1');
    await scanInto(bookInput(), 'BK-2');
    answers.lend = (body, req) =>
      body.book_id === 1 ? cutOff(body, req) : { status: 201, body: { data: { id: 92, book: { title: 'Dua' } } } };
    tones.playSuccess.mockClear();
  }

  it('asks what became of it while showing so, and shows the book lent when it was written', async () => {
    await unansweredBasket();
    let answerCheck;
    answers.loans = (body, req) =>
      new Promise((resolve) => {
        answerCheck = () => resolve({ body: { data: [{ id: 91, request_key: keyOf(req), book: { title: 'Satu' } }] } });
      });
    press('F10');
    await untilDialog('Memeriksa hasil peminjaman…');
    expect(dialogBody().querySelector('b').textContent).toBe('Satu');
    expect(dialogBody().querySelector('progress')).not.toBeNull();
    expect(document.querySelector('.swal2-cancel').textContent).toBe('Batal');
    await vi.waitFor(() => expect(answerCheck).toBeTypeOf('function'));
    expect(dialogBody().querySelector('.lending-check-attempt').textContent).toContain('pertanyaan ke-1');
    expect(Object.fromEntries(sent('loans').find((r) => r.method === 'GET').query)).toEqual({
      request_key: sent('loans')[0].body.request_key,
    });
    answerCheck();
    await untilDialog('Peminjaman Berhasil!');
    expect([...dialogBody().querySelectorAll('.lent-books div')].map((line) => line.textContent)).toEqual([
      '✓ Satu',
      '✓ Dua',
    ]);
    expect(sent('loans').filter((r) => r.method === 'POST')).toHaveLength(2);
  });

  it('"Batal" keeps the row with its key and says its fate is unknown; F10 sends the same key again', async () => {
    await unansweredBasket();
    // The question is answered only long after the operator has given up.
    answers.loans = () => new Promise((resolve) => setTimeout(() => resolve({ body: { data: [] } }), 1000));
    press('F10');
    await untilDialog('Memeriksa hasil peminjaman…');
    document.querySelector('.swal2-cancel').click();
    await untilDialog('Peminjaman Gagal');
    expect(dialogBody().textContent).toContain(
      '• Satu: Hasil belum diketahui karena layanan tidak menjawab. Tekan F10 lagi; buku tidak akan dipinjamkan dua kali.',
    );
    expect(dialogBody().textContent).toContain('• Dua: Belum dikirim karena pemeriksaan dibatalkan.');
    await closeDialog();
    expect(wrapper.get('.member-name').text()).toBe('Ani Lestari');
    expect(wrapper.findAll('.basket-refusal')).toHaveLength(2);
    const firstKey = sent('loans')[0].body.request_key;
    answers.lend = (body) => ({
      status: 201,
      body: { data: { id: 90 + body.book_id }, ...(body.book_id === 1 ? { repeat: true } : {}) },
    });
    press('F10');
    await untilDialog('Peminjaman Berhasil!');
    const posts = sent('loans').filter((r) => r.method === 'POST');
    expect(posts.map((r) => [r.body.book_id, r.body.request_key === firstKey])).toEqual([
      [1, true],
      [1, true],
      [2, false],
    ]);
  });

  it.each([
    ['is lent', () => ({ status: 201, body: { data: { id: 91 } } }), 'Peminjaman Berhasil!', []],
    [
      'is refused, and stays with the reason',
      () => ({ status: 409, body: { message: 'Eksemplar terakhir sudah dipinjam.' } }),
      '1 dari 2 buku dipinjamkan',
      ['Eksemplar terakhir sudah dipinjam.'],
    ],
  ])('nothing written: the request goes again under the same key and %s', async (_, again, title, reasons) => {
    await unansweredBasket();
    const firstTry = answers.lend;
    let tries = 0;
    answers.lend = (body, req) => (body.book_id === 1 && (tries += 1) > 1 ? again() : firstTry(body, req));
    answers.loans = () => ({ body: { data: [] } });
    press('F10');
    await untilDialog(title);
    await closeDialog();
    const posts = sent('loans').filter((r) => r.method === 'POST');
    expect(posts.map((r) => r.body.book_id)).toEqual([1, 1, 2]);
    expect(posts[1].body.request_key).toBe(posts[0].body.request_key);
    expect(wrapper.findAll('.basket-refusal').map((line) => line.text())).toEqual(reasons);
  });
});

describe('one code, several titles', () => {
  const candidates = [
    {
      id: 11,
      title: 'Matematika 7',
      author: 'Tim Guru',
      call_number: '510 MAT',
      shelf_location: 'Rak A1',
      available_copies: 2,
    },
    { id: 12, title: hostileTitle, author: null, call_number: '510 MAT', shelf_location: null, available_copies: 1 },
  ];

  beforeEach(() => {
    answers.scanBook = () => ({
      body: { data: { candidates }, message: 'Kode "510 MAT" cocok dengan 2 judul buku; pilih salah satu.' },
    });
  });

  it('the desk asks which one, listing title, author and place; the chosen title goes into the basket', async () => {
    open();
    await identifyAni();
    await scanInto(bookInput(), '510 MAT');
    await untilDialog('Pilih Judul Buku');
    const options = [...document.querySelectorAll('.title-candidate')].map((option) => option.textContent.trim());
    expect(options).toEqual([
      'Matematika 7Tim GuruRak: Rak A1 · No. Panggil: 510 MAT',
      `${hostileTitle}-Rak: - · No. Panggil: 510 MAT`,
    ]);
    expect(document.querySelector('.title-candidate input').checked).toBe(true);
    expect(dialogBody().querySelector('.title-candidate b b')).toBeNull();
    expect(sent('loans')).toHaveLength(0);
    document.querySelectorAll('.title-candidate input')[1].checked = true;
    await closeDialog();
    expect(wrapper.findAll('.basket-row').map((row) => row.get('td:nth-child(4) p').text())).toEqual([hostileTitle]);
    expect(bookInput().element.value).toBe('');
    press('F10');
    await untilDialog('Peminjaman Berhasil!');
    expect(sent('loans').map((r) => r.body.book_id)).toEqual([12]);
  });

  it.each([
    ['Batal', (popup) => popup.querySelector('.swal2-cancel').click()],
    ['Escape', (popup) => popup.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))],
  ])('%s adds nothing', async (_, dismiss) => {
    open();
    await identifyAni();
    await scanInto(bookInput(), '510 MAT');
    await untilDialog('Pilih Judul Buku');
    dismiss(document.querySelector('.swal2-popup'));
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(false));
    await flushPromises();
    expect(wrapper.findAll('.basket-row')).toHaveLength(0);
    expect(bookInput().element.value).toBe('510 MAT');
  });
});

describe('a copy that cannot be lent is refused at the scan', () => {
  const book = { id: 1, title: 'Satu', barcode: 'BK-1', available_copies: 1 };

  it.each([
    [
      'on loan, with borrower and class',
      {
        barcode: 'INV-00012',
        status: 'borrowed',
        borrower_name: 'Budi',
        borrower_class: 'VII A',
        due_date: '2027-01-05',
      },
      'Eksemplar Sedang Dipinjam',
      'Eksemplar INV-00012 sedang dipinjam oleh Budi (VII A) sampai 05 Jan 2027.',
    ],
    [
      'on loan to a member without a class',
      {
        barcode: 'INV-00013',
        status: 'borrowed',
        borrower_name: hostileName,
        borrower_class: null,
        due_date: '2027-01-05',
      },
      'Eksemplar Sedang Dipinjam',
      `Eksemplar INV-00013 sedang dipinjam oleh ${hostileName} sampai 05 Jan 2027.`,
    ],
    [
      'lost',
      { barcode: 'INV-00014', status: 'lost', borrower_name: null, borrower_class: null, due_date: null },
      'Eksemplar Hilang',
      'Eksemplar INV-00014 tercatat hilang dan tidak dapat dipinjamkan.',
    ],
  ])('%s', async (_, copy, title, text) => {
    answers.scanBook = () => ({ body: { data: { book, copy_barcode: copy.barcode, copy } } });
    open();
    await identifyAni();
    await scanInto(bookInput(), copy.barcode);
    await untilDialog(title);
    expect(dialogBody().textContent).toBe(text);
    expect(dialogBody().querySelector('img')).toBeNull();
    expect(confirmColour()).toBe('#ef4444');
    expect(heard()).toEqual(['playScanBeep', 'playError']);
    expect(wrapper.findAll('.basket-row')).toHaveLength(0);
    expect(bookInput().element.value).toBe(copy.barcode);
  });

  it('a free copy goes into the basket', async () => {
    const copy = {
      barcode: 'INV-00015',
      status: 'available',
      borrower_name: null,
      borrower_class: null,
      due_date: null,
    };
    answers.scanBook = () => ({ body: { data: { book, copy_barcode: copy.barcode, copy } } });
    open();
    await identifyAni();
    await scanInto(bookInput(), copy.barcode);
    expect(wrapper.get('.basket-row td:nth-child(3)').text()).toBe('INV-00015');
  });
});

describe('fines at the counter', () => {
  const hexKey = expect.stringMatching(/^[0-9a-f]{32}$/);
  const lateLoan = { id: 31, member_name: 'Ani Lestari', days_late: 4, fine_accrued: 4000, due_date: '2000-01-10' };
  const text = (element) => element.textContent.replace(/\s+/g, ' ').trim();

  async function quickReturnUntilFine() {
    answers.scanBook = () => ({ body: { data: { book: books['BK-1'], copy_barcode: 'INV-000004' } } });
    answers.loans = () => ({ body: { data: [lateLoan] } });
    answers.returnLoan = (body) => ({
      body: { data: { id: 31, member_name: 'Ani Lestari', days_late: 4, fine_amount: 4000, pay_now: body.pay_now } },
    });
    sendWindowEvent(windowEvents.openReturn);
    await untilDialog('Pindai Pengembalian Kilat');
    document.querySelector('.swal2-input').value = 'INV-000004';
    await confirmDialog();
    await untilDialog('Denda Keterlambatan');
  }

  it('a late quick return shows the fine and pays it only on "Bayar Sekarang"; the figures are read again', async () => {
    open();
    await quickReturnUntilFine();
    expect(text(dialogBody().querySelector('.late-fine'))).toBe(
      'Peminjam: Ani Lestari Terlambat: 4 hari Denda: Rp 4.000',
    );
    expect(document.querySelector('.swal2-confirm').textContent).toBe('Bayar Sekarang');
    expect(document.querySelector('.swal2-deny').textContent).toBe('Catat sebagai Tunggakan');
    expect(sent('loans/31/return')).toHaveLength(0);
    answers.dashboard = () => ({ body: { data: { overdue_loans: 11, unpaid_fines_total: 52000 } } });
    document.querySelector('.swal2-confirm').click();
    await untilDialog('Pengembalian Berhasil!');
    expect(sent('loans/31/return')[0].body).toEqual({
      return_date: expect.any(String),
      pay_now: true,
      request_key: hexKey,
    });
    expect(dialogBody().querySelector('.return-fine').textContent).toBe(
      'Terlambat 4 hari. Denda Rp 4.000 telah dibayar.',
    );
    const workspace = useWorkspaceStore();
    await vi.waitFor(() => expect([workspace.overdueCount, workspace.unpaidFinesTotal]).toEqual([11, 52000]));
    expect(heard()).toEqual(['playSuccess']);
  });

  it.each([
    [
      'Escape',
      () =>
        document
          .querySelector('.swal2-popup')
          .dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })),
    ],
    ['"Batal"', () => document.querySelector('.swal2-cancel').click()],
  ])('%s at the fine question returns nothing', async (_, close) => {
    open();
    await quickReturnUntilFine();
    close();
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(false));
    await flushPromises();
    expect(sent('loans/31/return')).toHaveLength(0);
    expect(sent('dashboard')).toHaveLength(0);
    expect(heard()).toEqual([]);
  });

  it("a returned book's code of several titles asks which title, then returns the chosen title's loan", async () => {
    answers.scanBook = () => ({
      body: {
        data: {
          candidates: [
            { id: 1, title: 'Satu', author: 'Penulis Satu', shelf_location: 'A1' },
            { id: 2, title: hostileTitle, author: 'Penulis Dua', shelf_location: 'B2' },
          ],
        },
      },
    });
    answers.loans = () => ({ body: { data: [{ id: 31, member_name: 'Ani Lestari' }] } });
    open();
    sendWindowEvent(windowEvents.openReturn);
    await untilDialog('Pindai Pengembalian Kilat');
    document.querySelector('.swal2-input').value = '978-602';
    await confirmDialog();
    await untilDialog('Pilih Judul Buku');
    expect(dialogBody().textContent).toContain(hostileTitle);
    expect(dialogBody().querySelector('p').textContent).toBe(
      'Kode 978-602 cocok dengan 2 judul buku. Pilih buku yang dikembalikan:',
    );
    expect(document.querySelector('.swal2-confirm').textContent).toBe('Ya, Kembalikan');
    document.querySelectorAll('input[name="title-candidate"]')[1].checked = true;
    await confirmDialog();
    await untilDialog('Pengembalian Berhasil!');
    expect(Object.fromEntries(sent('loans').find((r) => r.method === 'GET').query)).toMatchObject({ book_id: '2' });
    expect(dialogBody().querySelector('b').textContent).toBe(hostileTitle);
  });

  it('late loans, the unpaid total and a refusal by the rules stand out in the member panel', async () => {
    answers.scanMember = () => ({
      body: {
        data: {
          ...ani,
          active_loans: [lateLoan, ani.active_loans[1]],
          lending_blocked_reason: `${hostileName} masih memiliki pinjaman yang terlambat dikembalikan.`,
        },
      },
    });
    open();
    await identifyAni();
    const [late, onTime] = wrapper.findAll('.active-loan');
    expect(late.classes()).toContain('late-loan');
    expect(late.get('.late-badge').text()).toBe('TERLAMBAT 4 HARI');
    expect(late.get('.late-fine').text()).toBe('Denda berjalan: Rp 4.000');
    expect(onTime.classes()).not.toContain('late-loan');
    expect(wrapper.get('.late-summary').text()).toBe('1 pinjaman terlambat dikembalikan');
    expect(wrapper.get('.lending-blocked').text()).toBe(
      `Peminjaman ditolak: ${hostileName} masih memiliki pinjaman yang terlambat dikembalikan.`,
    );
    expect(wrapper.get('.lending-blocked').attributes('role')).toBe('alert');
    expect(wrapper.get('.pay-fines-button').text()).toBe('Bayar Denda');
  });

  it('without unpaid fines there is no "Bayar Denda" and no warning', async () => {
    answers.scanMember = () => ({
      body: { data: { ...ani, member: { ...ani.member, unpaid_fines_total: 0 }, active_loans: [ani.active_loans[1]] } },
    });
    open();
    await identifyAni();
    expect(wrapper.find('.pay-fines-button').exists()).toBe(false);
    expect(wrapper.find('.late-summary').exists()).toBe(false);
    expect(wrapper.find('.lending-blocked').exists()).toBe(false);
  });

  async function openPayment() {
    open();
    await identifyAni();
    await wrapper.get('.pay-fines-button').trigger('click');
    await untilDialog('Bayar Denda');
  }

  it('"Bayar Denda" offers the whole unpaid total, sends the amount with a key and shows what is left', async () => {
    await openPayment();
    expect(dialogBody().querySelector('.unpaid-total').textContent).toBe('Rp 12.500');
    const amount = document.querySelector('.swal2-input');
    expect(amount.value).toBe('12500');
    answers.payFines = (body) => ({
      status: 201,
      body: { data: { payment: { id: 1, amount: body.amount }, unpaid_fines_total: 7500 } },
    });
    answers.scanMember = () => ({ body: { data: { ...ani, member: { ...ani.member, unpaid_fines_total: 7500 } } } });
    answers.dashboard = () => ({ body: { data: { overdue_loans: 3, unpaid_fines_total: 7500 } } });
    amount.value = '5000';
    await confirmDialog();
    await untilDialog('Pembayaran Denda Berhasil');
    expect(sent('members/5/fine-payments')[0].body).toEqual({ amount: 5000, request_key: hexKey });
    expect(dialogBody().querySelector('.fine-remaining').textContent).toBe('Sisa denda belum lunas: Rp 7.500');
    expect(wrapper.get('.fines-tile').text()).toContain('Rp 7.500');
    await vi.waitFor(() => expect(sent('qr/scan-member')).toHaveLength(2));
    await vi.waitFor(() => expect(useWorkspaceStore().unpaidFinesTotal).toBe(7500));
    expect(tones.playSuccess).toHaveBeenCalledOnce();
  });

  it.each(['0', '12501', '2500.5', '-100', ''])('an amount of "%s" is not sent', async (typed) => {
    await openPayment();
    document.querySelector('.swal2-input').value = typed;
    document.querySelector('.swal2-confirm').click();
    await vi.waitFor(() =>
      expect(document.querySelector('.swal2-validation-message').textContent).toBe(
        'Masukkan jumlah rupiah bulat dari 1 sampai 12500.',
      ),
    );
    expect(sent('members/5/fine-payments')).toHaveLength(0);
  });

  it("a refused payment says the service's reason and keeps the total", async () => {
    answers.payFines = () => ({ status: 422, body: { message: 'Jumlah melebihi denda belum lunas Rp 12.500.' } });
    await openPayment();
    await confirmDialog();
    await untilDialog('Pembayaran Denda Gagal');
    expect(dialogBody().textContent).toBe('Jumlah melebihi denda belum lunas Rp 12.500.');
    expect(wrapper.get('.fines-tile').text()).toContain('Rp 12.500');
    expect(tones.playError).toHaveBeenCalledOnce();
  });

  it('the figures are read again after a lending run', async () => {
    open();
    await identifyAni();
    await scanInto(bookInput(), 'BK-1');
    answers.dashboard = () => ({ body: { data: { overdue_loans: 8, unpaid_fines_total: 1000 } } });
    press('F10');
    await vi.waitFor(() => expect(useWorkspaceStore().overdueCount).toBe(8));
    expect(sent('dashboard')).toHaveLength(1);
  });
});

describe('a borrow request handed over from the queue', () => {
  const budi = {
    member: { id: 9, name: 'Budi Santoso', borrower_type: 'student' },
    active_loans: [],
    policy: { max_borrow_books: 3, loan_duration_days: 7 },
  };
  const handOver = { memberCode: '0099', titleId: 303, title: 'Tiga', callNumber: '297 RAH s' };
  const hand = (detail) => handToDesk(detail);
  const basketTitles = () => wrapper.findAll('.basket-row').map((row) => row.get('td:nth-child(4) p').text());

  beforeEach(() => {
    answers.scanMember = (body) => ({ body: { data: body.code === '0099' ? budi : ani } });
    answers.scanBook = (body) =>
      body.qr_content === '297 RAH s'
        ? { body: { data: { candidates: [books['BK-2'], { ...books['BK-3'], id: 303 }] } } }
        : { status: 404, body: { message: 'Buku tidak terdaftar.' } };
  });

  it('identifies the member by the card and puts the requested title into the basket', async () => {
    open();
    hand(handOver);
    await vi.waitFor(() => expect(basketTitles()).toEqual(['Tiga']));
    expect(wrapper.get('.member-name').text()).toBe('Budi Santoso');
    expect(sent('qr/scan-member').map((r) => r.body.code)).toEqual(['0099']);
    expect(sent('qr/scan-book').map((r) => r.body.code)).toEqual(['297 RAH s']);
    expect(Swal.isVisible()).toBe(false);
  });

  it('with another member at the desk and an empty basket, serves the new member rather than reading a book', async () => {
    open();
    await identifyAni();
    hand(handOver);
    await vi.waitFor(() => expect(wrapper.get('.member-name').text()).toBe('Budi Santoso'));
    await vi.waitFor(() => expect(basketTitles()).toEqual(['Tiga']));
    expect(sent('qr/scan-book').map((r) => r.body.code)).toEqual(['297 RAH s']);
  });

  it.each([
    ['"Ya, Pinjamkan kepada"', '.swal2-confirm', 'Budi Santoso', ['Satu', 'Tiga']],
    ['"Kosongkan keranjang"', '.swal2-deny', 'Budi Santoso', ['Tiga']],
    ['"Batal"', '.swal2-cancel', 'Ani Lestari', ['Satu']],
  ])("asks whose another member's basket is: %s", async (_, button, memberName, titles) => {
    open();
    await identifyAni();
    answers.scanBook = (body) =>
      body.qr_content === 'BK-1'
        ? { body: { data: { book: books['BK-1'] } } }
        : { body: { data: { book: { ...books['BK-3'], id: 303 } } } };
    await scanInto(bookInput(), 'BK-1');
    hand(handOver);
    await untilDialog('Kartu Anggota Terpindai');
    expect(dialogBody().textContent).toBe('Keranjang berisi 1 buku untuk Ani Lestari. Pinjamkan kepada Budi Santoso?');
    document.querySelector(button).click();
    await vi.waitFor(() => expect(wrapper.get('.member-name').text()).toBe(memberName));
    await vi.waitFor(() => expect(basketTitles()).toEqual(titles));
    expect(sent('loans')).toHaveLength(0);
  });

  it('a title the lookup cannot name goes in as the request names it', async () => {
    answers.scanBook = () => ({ status: 404, body: { message: 'Buku tidak terdaftar.' } });
    open();
    hand(handOver);
    await vi.waitFor(() => expect(basketTitles()).toEqual(['Tiga']));
    expect(Swal.isVisible()).toBe(false);
  });

  it('a card the service does not know is refused as a member card, and no title is added', async () => {
    answers.scanMember = () => ({ status: 404, body: { message: 'Anggota tidak terdaftar.' } });
    open();
    hand(handOver);
    await untilDialog('Anggota Tidak Dikenali');
    expect(dialogBody().textContent).toBe('Anggota tidak terdaftar.');
    expect(sent('qr/scan-book')).toHaveLength(0);
    expect(wrapper.findAll('.basket-row')).toHaveLength(0);
  });
});
