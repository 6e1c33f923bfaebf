import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import Swal from 'sweetalert2';
import { loadDialogs } from '../../../lib/dialogs.js';
import { muteTones } from '../../../testing/muteTones.js';
import { startServiceDouble } from '../../../testing/serviceDouble.js';
import { useScriptedService } from '../../../testing/scriptedService.js';
import { groupOptions, printMemberCards } from './cardPrint.js';

const GROUPS = '/api/modules/perpustakaan/members/groups';
const CARDS = '/api/modules/perpustakaan/members/cards';
const hostile = '<img src=x onerror=alert(1)>';

const groups = [
  { member_type: 'student', name: 'VII A', member_count: 12 },
  { member_type: 'student', name: '', member_count: 1 },
  { member_type: 'employee', name: hostile, member_count: 2 },
];
const pupil = (i) => ({
  id: i,
  name: i === 1 ? hostile : `Siswa ${String(i).padStart(2, '0')}`,
  member_type: 'student',
  group: 'VII A',
  nisn: `00123456${String(i).padStart(2, '0')}`,
  card_number: `00123456${String(i).padStart(2, '0')}`,
  card_code: `00123456${String(i).padStart(2, '0')}`,
  photo_url: i === 2 ? 'javascript:alert(1)' : '',
});
const pupils = Array.from({ length: 12 }, (_, i) => pupil(i + 1));

let answers;
const service = useScriptedService(() =>
  startServiceDouble({
    [`GET ${GROUPS}`]: () => answers.groups(),
    [`GET ${CARDS}`]: (req) => answers.cards(new URL(req.url, 'http://x').searchParams),
  }),
);

beforeAll(async () => {
  await loadDialogs();
});
let tones;
beforeEach(() => {
  answers = {
    groups: () => ({ body: { data: groups } }),
    // Five a page, so the twelve come in three pages.
    cards: (query) => {
      const page = Number(query.get('page'));
      return {
        body: { data: pupils.slice((page - 1) * 5, page * 5), meta: { total: 12, last_page: 3, current_page: page } },
      };
    },
  };
  tones = muteTones(['playSuccess', 'playError', 'playWarning']);
  vi.spyOn(window, 'print').mockImplementation(() => {});
});
afterEach(() => {
  Swal.close();
  window.dispatchEvent(new Event('afterprint'));
  vi.restoreAllMocks();
});

const printout = () => document.body.querySelector(':scope > .member-card-printout');
const dialog = () => ({
  title: document.querySelector('.swal2-title')?.textContent,
  text: document.querySelector('.swal2-html-container')?.textContent,
  confirm: document.querySelector('.swal2-confirm')?.textContent,
});
const openDialog = async () => {
  const done = printMemberCards({ schoolName: 'SMP Negeri 3 Wangkara' });
  await vi.waitFor(() => expect(Swal.isVisible()).toBe(true));
  // Wrapped: an async function's returned promise would be awaited with it.
  return { done };
};
const choose = async (value) => {
  const select = document.querySelector('.swal2-select');
  select.value = value;
  select.dispatchEvent(new Event('change'));
  Swal.clickConfirm();
};

describe('the group list', () => {
  it('puts classes under "Siswa" and staff groups under "Guru & Pegawai", each with its card count', () => {
    const options = groupOptions(
      groups.map((g) => ({ memberType: g.member_type, name: g.name, memberCount: g.member_count })),
    );
    expect([...options.keys()]).toEqual(['Siswa', 'Guru & Pegawai']);
    expect([...options.get('Siswa')]).toEqual([
      ['0', 'VII A (12 kartu)'],
      ['1', '(Tanpa kelas) (1 kartu)'],
    ]);
    expect([...options.get('Guru & Pegawai')]).toEqual([['2', `${hostile} (2 kartu)`]]);
  });

  it("a school with staff only shows no pupils' part", () => {
    expect([...groupOptions([{ memberType: 'employee', name: 'Guru IPA', memberCount: 3 }]).keys()]).toEqual([
      'Guru & Pegawai',
    ]);
  });
});

describe('printing member cards', () => {
  it('asks for the group with the prompt, the list and "Cetak"; names stay text', async () => {
    const { done } = await openDialog();
    expect(dialog()).toMatchObject({
      title: 'Cetak Kartu Anggota',
      text: 'Pilih kelas atau kelompok guru untuk mencetak kartu anggota ber-barcode / QR code.',
      confirm: 'Cetak',
    });
    const labels = [...document.querySelectorAll('.swal2-select optgroup')].map((group) => [
      group.label,
      [...group.querySelectorAll('option')].map((option) => option.textContent),
    ]);
    expect(labels).toEqual([
      ['Siswa', ['VII A (12 kartu)', '(Tanpa kelas) (1 kartu)']],
      ['Guru & Pegawai', [`${hostile} (2 kartu)`]],
    ]);
    expect(document.querySelector('.swal2-select img')).toBeNull();
    Swal.clickCancel();
    await done;
    expect(service.requests.map((r) => r.path)).toEqual([GROUPS]);
    expect(window.print).not.toHaveBeenCalled();
  });

  it('without a choice "Cetak" asks for one and prints nothing', async () => {
    const { done } = await openDialog();
    Swal.clickConfirm();
    await vi.waitFor(() =>
      expect(document.querySelector('.swal2-validation-message')?.textContent).toBe('Pilih kelas atau kelompok dulu.'),
    );
    Swal.clickCancel();
    await done;
    expect(window.print).not.toHaveBeenCalled();
  });

  it('prints every card of the chosen group, read page by page, ten to a page, then takes the sheet away', async () => {
    let atPrint;
    window.print.mockImplementation(() => {
      atPrint = {
        pages: printout().querySelectorAll('.card-page').length,
        cards: [...printout().querySelectorAll('.member-card')],
        style: document.getElementById('member-card-print-style')?.textContent,
      };
    });
    const { done } = await openDialog();
    await choose('0');
    await done;

    const asked = service.requests.filter((r) => r.path === CARDS).map((r) => Object.fromEntries(r.query));
    expect(asked.map((query) => query.page)).toEqual(['1', '2', '3']);
    expect(asked[0]).toMatchObject({ type: 'student', group: 'VII A', per_page: '100' });
    expect(window.print).toHaveBeenCalledTimes(1);
    expect(tones.playSuccess).toHaveBeenCalledTimes(1);
    expect(atPrint.pages).toBe(2);
    expect(atPrint.cards).toHaveLength(12);
    expect(atPrint.style).toContain('size: A4 portrait; margin: 0');

    const [first, second] = atPrint.cards;
    expect(first.querySelector('.card-school').textContent).toBe('SMP Negeri 3 Wangkara');
    expect(first.querySelector('.card-name').textContent).toBe(hostile);
    expect(first.querySelector('.card-photo img')).toBeNull();
    // The initial is the name's first letter, not a markup character.
    expect(first.querySelector('.card-initial').textContent).toBe('I');
    expect(first.querySelector('.card-group').textContent).toBe('VII A');
    expect(first.querySelector('.card-number').textContent).toBe('0012345601');
    expect(first.querySelector('.card-code').textContent).toBe('0012345601');
    expect(first.querySelector('.card-qr').getAttribute('src')).toMatch(/^data:image\/svg\+xml/);
    expect(first.querySelector('.card-barcode').getAttribute('src')).toMatch(/^data:image\/svg\+xml/);
    // A photo address that is no image shows the initial.
    expect(second.querySelector('.card-photo img')).toBeNull();
    expect(second.querySelector('.card-initial').textContent).toBe('S');

    window.dispatchEvent(new Event('afterprint'));
    expect(printout()).toBeNull();
    expect(document.getElementById('member-card-print-style')).toBeNull();
  });

  it('a photo that loads is on the card', async () => {
    const photo =
      'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
    answers.cards = () => ({ body: { data: [{ ...pupil(3), photo_url: photo }], meta: { total: 1, last_page: 1 } } });
    let shown;
    window.print.mockImplementation(() => {
      shown = printout().querySelector('.card-photo img')?.getAttribute('src');
    });
    const { done } = await openDialog();
    await choose('0');
    await done;
    expect(shown).toBe(photo);
  });

  it.each([
    [
      'the group list fails',
      { groups: () => ({ status: 500, body: { message: 'Basis data sibuk.' } }) },
      'Gagal Memuat Kelompok',
    ],
    [
      'the cards fail',
      { cards: () => ({ status: 500, body: { message: 'Basis data sibuk.' } }) },
      'Gagal Mencetak Kartu',
    ],
  ])('when %s the operator hears and reads why, and nothing prints', async (_, failing, title) => {
    Object.assign(answers, failing);
    const done = printMemberCards({ schoolName: 'SMP Negeri 3 Wangkara' });
    if (title === 'Gagal Mencetak Kartu') {
      await vi.waitFor(() => expect(Swal.isVisible()).toBe(true));
      await choose('0');
    }
    await done;
    await vi.waitFor(() => expect(dialog().title).toBe(title));
    expect(dialog().text).toBe('Basis data sibuk.');
    expect(tones.playError).toHaveBeenCalledTimes(1);
    expect(window.print).not.toHaveBeenCalled();
    expect(printout()).toBeNull();
  });

  it('a school without members is told so, with no list', async () => {
    answers.groups = () => ({ body: { data: [] } });
    await printMemberCards({ schoolName: 'SMP Negeri 3 Wangkara' });
    await vi.waitFor(() => expect(Swal.isVisible()).toBe(true));
    expect(dialog().text).toBe(
      'Pilih kelas atau kelompok guru untuk mencetak kartu anggota ber-barcode / QR code. Sekolah ini belum memiliki anggota.',
    );
    expect(document.querySelector('.swal2-select')?.checkVisibility?.() ?? false).toBe(false);
  });

  it('in the desktop host the host prints on A4 without margins, the sheet in place until it has ended', async () => {
    const calls = [];
    globalThis.kawiraHost = {
      windowLabel: 'main',
      invoke: async (operation, args) => {
        calls.push([operation, args, printout()?.querySelectorAll('.member-card').length]);
        return { printed: true };
      },
    };
    try {
      const { done } = await openDialog();
      await choose('0');
      await done;
      expect(calls).toEqual([
        [
          'print',
          {
            label: 'main',
            paper: { widthMm: 210, heightMm: 297, marginsMm: { top: 0, right: 0, bottom: 0, left: 0 } },
          },
          12,
        ],
      ]);
      expect(printout()).toBeNull();
      expect(window.print).not.toHaveBeenCalled();
    } finally {
      delete globalThis.kawiraHost;
    }
  });
});
