import { beforeEach, describe, expect, it, vi } from 'vitest';
import { bookRecord, loanRecord } from '../../api/records.js';
import { startDeskServiceDouble } from '../../testing/deskServiceDouble.js';
import { useScriptedService } from '../../testing/scriptedService.js';
import { payFines, quickReturnByCode, returnWithCondition } from './loanReturns.js';

let answers;
const service = useScriptedService(() => startDeskServiceDouble(() => answers));

beforeEach(() => {
  answers = {};
});

const paths = () => service.requests.map((r) => `${r.method} ${r.path}`);
const hexKey = expect.stringMatching(/^[0-9a-f]{32}$/);

// Asks that must not be reached unless a test scripts them.
function asks(overrides = {}) {
  return {
    chooseTitle: vi.fn(async () => null),
    chooseLoan: vi.fn(async () => null),
    settleFine: vi.fn(async () => null),
    ...overrides,
  };
}

// A connection dropped before any answer, as a lost answer reaches the desk.
function dropConnection(req) {
  req.socket.destroy();
  return new Promise(() => {});
}

describe('quickReturnByCode', () => {
  const found = { body: { data: { book: { id: 9, book_id: 77, title: 'Laskar Pelangi' } } } };
  const loanOut = { body: { data: [{ id: 31 }] } };

  it.each([
    [
      'nothing resolved',
      { scanBook: () => ({ body: { data: null } }) },
      { ok: false, text: 'Buku "BK-9" tidak sedang dalam status dipinjam.' },
      ['POST /api/modules/perpustakaan/qr/scan-book'],
    ],
    [
      'an answer without data',
      { scanBook: () => ({ body: {} }) },
      { ok: false, text: 'Buku "BK-9" tidak sedang dalam status dipinjam.' },
      ['POST /api/modules/perpustakaan/qr/scan-book'],
    ],
    [
      'a book without any id',
      { scanBook: () => ({ body: { data: { title: 'Tanpa Id' } } }) },
      { ok: false, text: 'Buku "Tanpa Id" tidak sedang dalam status dipinjam.' },
      ['POST /api/modules/perpustakaan/qr/scan-book'],
    ],
    [
      'a book that is not out',
      { scanBook: () => found, loans: () => ({ body: { data: [] } }) },
      { ok: false, text: 'Buku "Laskar Pelangi" tidak sedang dalam status dipinjam.' },
      ['POST /api/modules/perpustakaan/qr/scan-book', 'GET /api/modules/perpustakaan/loans'],
    ],
    [
      'a loan list that is not a list',
      { scanBook: () => found, loans: () => ({ body: { data: { data: [{ id: 31 }] } } }) },
      { ok: false, text: 'Buku "Laskar Pelangi" tidak sedang dalam status dipinjam.' },
      ['POST /api/modules/perpustakaan/qr/scan-book', 'GET /api/modules/perpustakaan/loans'],
    ],
    [
      'the lookup refused by the service',
      { scanBook: () => ({ status: 404, body: { message: 'Buku dengan kode "BK-9" tidak ditemukan.' } }) },
      { ok: false, text: 'Buku dengan kode "BK-9" tidak ditemukan.' },
      ['POST /api/modules/perpustakaan/qr/scan-book'],
    ],
    [
      'the return refused by the service',
      {
        scanBook: () => found,
        loans: () => loanOut,
        returnLoan: () => ({ status: 409, body: { message: 'Sudah dikembalikan.' } }),
      },
      { ok: false, text: 'Sudah dikembalikan.' },
      [
        'POST /api/modules/perpustakaan/qr/scan-book',
        'GET /api/modules/perpustakaan/loans',
        'POST /api/modules/perpustakaan/loans/31/return',
      ],
    ],
    [
      'a book that is out on time',
      { scanBook: () => found, loans: () => loanOut, returnLoan: () => ({ body: { data: {} } }) },
      { ok: true, title: 'Laskar Pelangi', borrower: '', daysLate: 0, fine: 0, paid: false, heldFor: null },
      [
        'POST /api/modules/perpustakaan/qr/scan-book',
        'GET /api/modules/perpustakaan/loans',
        'POST /api/modules/perpustakaan/loans/31/return',
      ],
    ],
  ])('%s', async (_, scripted, outcome, sent) => {
    answers = scripted;
    const ask = asks();
    expect(await quickReturnByCode('BK-9', ask, new Date('2025-02-28T23:00:00Z'))).toEqual(outcome);
    expect(paths()).toEqual(sent);
    expect(ask.settleFine).not.toHaveBeenCalled();
  });

  it('sends the short lookup, the loan query by book_id (every copy out) and an unpaid return dated today in UTC with a key', async () => {
    localStorage.setItem('kawira_school_id', '12');
    answers = { scanBook: () => found, loans: () => loanOut, returnLoan: () => ({ body: {} }) };
    await quickReturnByCode('BK-9', asks(), new Date('2025-02-28T23:00:00Z'));
    const [scan, list, giveBack] = service.requests;
    expect(scan.body).toEqual({ qr_content: 'BK-9', book_identifier: 'BK-9' });
    expect(Object.fromEntries(list.query)).toEqual({ book_id: '77', status: 'borrowed', per_page: '50' });
    expect(giveBack.body).toEqual({ return_date: '2025-02-28', pay_now: false, request_key: hexKey });
  });

  describe('a late loan with a fine', () => {
    const lateLoan = { id: 31, member_name: 'Ani', days_late: 4, fine_accrued: 4000 };

    it.each([
      ['"Bayar Sekarang" pays it with the return', 'pay', true],
      ['"Catat sebagai Tunggakan" leaves it unpaid', 'owe', false],
    ])('%s', async (_, decision, paid) => {
      answers = {
        scanBook: () => found,
        loans: () => ({ body: { data: [lateLoan] } }),
        returnLoan: () => ({ body: { data: { id: 31, member_name: 'Ani', days_late: 4, fine_amount: 4000 } } }),
      };
      const ask = asks({ settleFine: vi.fn(async () => decision) });
      expect(await quickReturnByCode('BK-9', ask)).toEqual({
        ok: true,
        title: 'Laskar Pelangi',
        borrower: 'Ani',
        daysLate: 4,
        fine: 4000,
        paid,
        heldFor: null,
      });
      expect(ask.settleFine).toHaveBeenCalledWith({
        title: 'Laskar Pelangi',
        borrower: 'Ani',
        daysLate: 4,
        fine: 4000,
      });
      expect(service.requests[2].body).toMatchObject({ pay_now: paid });
    });

    it('closing the question returns nothing', async () => {
      answers = { scanBook: () => found, loans: () => ({ body: { data: [lateLoan] } }) };
      expect(await quickReturnByCode('BK-9', asks())).toEqual({ ok: false, cancelled: true });
      expect(paths()).not.toContain('POST /api/modules/perpustakaan/loans/31/return');
    });

    it('days late without a fine ask nothing and return unpaid', async () => {
      answers = {
        scanBook: () => found,
        loans: () => ({ body: { data: [{ id: 31, days_late: 2, fine_accrued: 0 }] } }),
        returnLoan: () => ({ body: { data: {} } }),
      };
      const ask = asks();
      expect(await quickReturnByCode('BK-9', ask)).toMatchObject({ ok: true, paid: false });
      expect(ask.settleFine).not.toHaveBeenCalled();
      expect(service.requests[2].body).toMatchObject({ pay_now: false });
    });
  });

  it('a copy the answer keeps for the first in its queue is named with the outcome', async () => {
    answers = {
      scanBook: () => found,
      loans: () => loanOut,
      returnLoan: () => ({
        body: { data: { id: 31, held_for: { id: 4, member_name: 'Budi', held_for_label: 'Budi, VII A' } } },
      }),
    };
    expect((await quickReturnByCode('BK-9', asks())).heldFor).toMatchObject({ heldForLabel: 'Budi, VII A' });
  });

  it("a scanned copy closes that copy's loan only, and the answer names its borrower", async () => {
    answers = {
      scanBook: () => ({
        body: {
          data: { book: { id: 9, title: 'Laskar Pelangi', copy_barcode: 'INV-000001' }, copy_barcode: 'INV-000001' },
        },
      }),
      loans: () => ({ body: { data: [{ id: 31, member_name: 'Ani' }] } }),
      returnLoan: () => ({ body: { data: { id: 31, member: { name: 'Ani Lestari' } } } }),
    };
    const ask = asks();
    expect(await quickReturnByCode('INV-000001', ask)).toEqual({
      ok: true,
      title: 'Laskar Pelangi',
      borrower: 'Ani Lestari',
      daysLate: 0,
      fine: 0,
      paid: false,
      heldFor: null,
    });
    expect(Object.fromEntries(service.requests[1].query)).toEqual({
      copy_barcode: 'INV-000001',
      status: 'borrowed',
      per_page: '1',
    });
    expect(ask.chooseLoan).not.toHaveBeenCalled();
  });

  it('a scanned copy that is on the shelf closes nothing', async () => {
    answers = {
      scanBook: () => ({ body: { data: { book: { id: 9, title: 'Laskar Pelangi' }, copy_barcode: 'INV-000002' } } }),
      loans: () => ({ body: { data: [] } }),
    };
    expect(await quickReturnByCode('INV-000002', asks())).toEqual({
      ok: false,
      text: 'Buku "Laskar Pelangi" tidak sedang dalam status dipinjam.',
    });
    expect(paths()).toEqual(['POST /api/modules/perpustakaan/qr/scan-book', 'GET /api/modules/perpustakaan/loans']);
  });

  it.each([
    [
      'the chosen loan is closed',
      (loans) => loans[0],
      { ok: true, title: 'Laskar Pelangi', borrower: 'Budi', daysLate: 0, fine: 0, paid: false, heldFor: null },
      3,
    ],
    ['a cancelled choice closes nothing', () => null, { ok: false, cancelled: true }, 2],
  ])('a title with several copies out asks which borrower: %s', async (_, choose, outcome, requests) => {
    const loans = [
      { id: 31, member: { name: 'Budi' } },
      { id: 32, member_name: 'Ani' },
    ];
    answers = {
      scanBook: () => found,
      loans: () => ({ body: { data: loans } }),
      returnLoan: () => ({ body: { data: {} } }),
    };
    const chooseLoan = vi.fn(choose);
    expect(await quickReturnByCode('BK-9', asks({ chooseLoan }))).toEqual(outcome);
    expect(chooseLoan).toHaveBeenCalledWith(loans.map(loanRecord), 'Laskar Pelangi');
    expect(service.requests).toHaveLength(requests);
  });

  describe('a code of several titles', () => {
    const candidates = [
      { id: 9, title: 'Laskar Pelangi', author: 'Andrea Hirata', shelf_location: 'A1' },
      { id: 10, title: 'Sang Pemimpi', author: 'Andrea Hirata', shelf_location: 'A2' },
    ];

    it("asks which title and looks up the chosen title's loans", async () => {
      answers = {
        scanBook: () => ({ body: { data: { candidates } } }),
        loans: () => loanOut,
        returnLoan: () => ({ body: { data: {} } }),
      };
      const chooseTitle = vi.fn(async (offered) => offered[1]);
      expect(await quickReturnByCode('978-602', asks({ chooseTitle }))).toMatchObject({
        ok: true,
        title: 'Sang Pemimpi',
      });
      expect(chooseTitle).toHaveBeenCalledWith(candidates.map(bookRecord), '978-602');
      expect(Object.fromEntries(service.requests[1].query)).toMatchObject({ book_id: '10', status: 'borrowed' });
    });

    it('a cancelled choice looks nothing up', async () => {
      answers = { scanBook: () => ({ body: { data: { candidates } } }) };
      expect(await quickReturnByCode('978-602', asks())).toEqual({ ok: false, cancelled: true });
      expect(paths()).toEqual(['POST /api/modules/perpustakaan/qr/scan-book']);
    });
  });
});

describe('request keys of returns', () => {
  it('a return from the panel carries a key beside the condition and fine', async () => {
    answers = { returnLoan: () => ({ body: { data: {} } }) };
    await returnWithCondition(31, { condition: 'minor_damage', fineAmount: 2500 });
    expect(service.requests[0].body).toEqual({ condition: 'minor_damage', fine_amount: 2500, request_key: hexKey });
  });

  it('a repeat answer counts as returned', async () => {
    answers = {
      returnLoan: () => ({
        body: {
          data: { id: 31, status: 'returned' },
          repeat: true,
          message: 'Pengembalian ini sudah tercatat sebelumnya.',
        },
      }),
    };
    await expect(returnWithCondition(31, { condition: 'good', fineAmount: 0 })).resolves.toMatchObject({
      heldFor: null,
    });
  });

  it('a return whose answer was lost goes out again under the same key; an answered one gets a fresh key', async () => {
    answers = { returnLoan: (body, req) => dropConnection(req) };
    await expect(returnWithCondition(31, { condition: 'good', fineAmount: 0 })).rejects.toThrow();
    answers = { returnLoan: () => ({ status: 200, body: { data: {}, repeat: true } }) };
    await returnWithCondition(31, { condition: 'good', fineAmount: 0 });
    await returnWithCondition(31, { condition: 'good', fineAmount: 0 });
    const keys = service.requests.map((r) => r.body.request_key);
    expect(keys[1]).toBe(keys[0]);
    expect(keys[2]).not.toBe(keys[1]);
  });

  it('a refused return gets a fresh key next time', async () => {
    answers = { returnLoan: () => ({ status: 409, body: { message: 'Sudah dikembalikan.' } }) };
    await expect(returnWithCondition(31, { condition: 'good', fineAmount: 0 })).rejects.toThrow();
    await expect(returnWithCondition(31, { condition: 'good', fineAmount: 0 })).rejects.toThrow();
    const [first, second] = service.requests.map((r) => r.body.request_key);
    expect(second).not.toBe(first);
  });
});

describe('payFines', () => {
  it('sends the amount with a key and resolves to the total still unpaid', async () => {
    answers = {
      payFines: (body) => ({
        status: 201,
        body: {
          data: {
            payment: { id: 3, amount: body.amount, paid_on: '2025-03-01', operator_name: 'Petugas' },
            unpaid_fines_total: 2500,
          },
        },
      }),
    };
    expect(await payFines(5, 10000)).toBe(2500);
    expect(paths()).toEqual(['POST /api/modules/perpustakaan/members/5/fine-payments']);
    expect(service.requests[0].body).toEqual({ amount: 10000, request_key: hexKey });
  });

  it("a refusal carries the service's text", async () => {
    answers = { payFines: () => ({ status: 422, body: { message: 'Jumlah melebihi denda belum lunas Rp 2.500.' } }) };
    const error = await payFines(5, 9000).catch((e) => e);
    expect(error.response.data.message).toBe('Jumlah melebihi denda belum lunas Rp 2.500.');
  });

  it('the same payment sent again after a lost answer keeps its key, so it is recorded once', async () => {
    answers = { payFines: (body, req) => dropConnection(req) };
    await expect(payFines(5, 4000)).rejects.toThrow();
    answers = { payFines: () => ({ status: 201, body: { data: { unpaid_fines_total: 0 }, repeat: true } }) };
    expect(await payFines(5, 4000)).toBe(0);
    const [first, second] = service.requests.map((r) => r.body.request_key);
    expect(second).toBe(first);
  });
});
