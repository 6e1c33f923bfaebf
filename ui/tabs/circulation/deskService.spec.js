import { beforeEach, describe, expect, it, vi } from 'vitest';
import { startDeskServiceDouble } from '../../testing/deskServiceDouble.js';
import { useScriptedService } from '../../testing/scriptedService.js';
import { bookRecord, loanRecord } from '../../api/records.js';
import { cancelLending, lendBasket, loanWrittenUnder, seeLoanThrough } from './deskService.js';

let answers;
const service = useScriptedService(() => startDeskServiceDouble(() => answers));

beforeEach(() => {
  answers = {};
});

describe('lendBasket', () => {
  const member = { id: 147, memberType: 'student', name: 'Agus' };
  const basket = [
    bookRecord({ id: 1, book_id: 101, title: 'Satu' }),
    bookRecord({ id: 2, title: 'Dua' }),
    bookRecord({ id: 3, title: 'Tiga' }),
  ];

  it('sends one loan at a time in basket order and goes on after a refusal', async () => {
    let inFlight = 0;
    let mostInFlight = 0;
    answers.lend = async (body) => {
      inFlight += 1;
      mostInFlight = Math.max(mostInFlight, inFlight);
      await new Promise((resolve) => setTimeout(resolve, 20));
      inFlight -= 1;
      return body.book_id === 2
        ? { status: 422, body: { message: 'Eksemplar sedang dipinjam.' } }
        : { status: 201, body: {} };
    };
    const now = () => new Date('2025-02-28T23:00:00Z');
    const { lent, refused } = await lendBasket({ member, basket, loanDays: 14, now });
    expect(mostInFlight).toBe(1);
    expect(service.requests.map((r) => r.body.book_id)).toEqual([101, 2, 3]);
    expect(service.requests[0].body).toEqual({
      borrower_type: 'student',
      borrower_id: 147,
      book_id: 101,
      loan_date: '2025-02-28',
      loan_days: 14,
    });
    expect(lent.map(({ book }) => book.title)).toEqual(['Satu', 'Tiga']);
    expect(refused).toEqual([{ book: basket[1], reason: 'Eksemplar sedang dipinjam.' }]);
  });

  it('an entry whose scan named a copy lends that copy', async () => {
    answers.lend = () => ({ status: 201, body: {} });
    await lendBasket({
      member,
      basket: [
        { ...bookRecord({ id: 1, title: 'Satu' }), copyBarcode: 'INV-000004' },
        { ...bookRecord({ id: 2, title: 'Dua' }), copyBarcode: '' },
      ],
      loanDays: 7,
    });
    expect(service.requests[0].body).toMatchObject({ book_id: 1, copy_barcode: 'INV-000004' });
    expect(service.requests[1].body).not.toHaveProperty('copy_barcode');
  });

  it('a refusal without a message carries the client text', async () => {
    answers.lend = () => ({ status: 500, body: {} });
    const { lent, refused } = await lendBasket({ member, basket: basket.slice(0, 1), loanDays: 7 });
    expect(lent).toEqual([]);
    expect(refused[0].reason).toBe('Request failed with status code 500');
  });
});

// An answer that never comes: the connection is cut before anything is written back.
const cutOff = (body, req) => {
  req.socket.destroy();
  return new Promise(() => {});
};
const keyOf = (req) => new URL(req.url, 'http://localhost').searchParams.get('request_key');
const never = new Promise(() => {});

describe('loanWrittenUnder', () => {
  const key = 'a'.repeat(32);

  it.each([
    ['the loan written under the key', [{ id: 8, request_key: key }], { loan: loanRecord({ id: 8 }) }],
    ['no loan under the key', [], { loan: null }],
    ['a list that ignored the key names nothing', [{ id: 9, request_key: 'b'.repeat(32) }, { id: 10 }], { loan: null }],
  ])('%s', async (_, rows, settled) => {
    answers.loans = () => ({ body: { data: rows } });
    expect(await loanWrittenUnder(key, { gaveUp: never })).toEqual(settled);
    expect(service.requests).toHaveLength(1);
    expect(Object.fromEntries(service.requests[0].query)).toEqual({ request_key: key });
  });

  it('asks again while the service does not answer, or answers without a list, until it answers', async () => {
    const unanswered = [cutOff, () => ({ status: 503, body: { message: 'Sibuk.' } }), () => ({ body: { data: {} } })];
    answers.loans = (body, req) =>
      (unanswered.shift() ?? (() => ({ body: { data: [{ id: 8, request_key: keyOf(req) }] } })))(body, req);
    const attempts = [];
    const settled = await loanWrittenUnder(key, { gaveUp: never, intervalMs: 5, onAttempt: (n) => attempts.push(n) });
    expect(settled).toEqual({ loan: loanRecord({ id: 8 }) });
    expect(attempts).toEqual([1, 2, 3, 4]);
  });

  it.each([
    ['while a question hangs', 'hang'],
    ['between two questions', 'cut'],
  ])('giving up %s ends the asking with null', async (_, how) => {
    let giveUp;
    const gaveUp = new Promise((resolve) => (giveUp = resolve));
    // A question that hangs is answered only long after the operator has given up.
    const late = () => new Promise((resolve) => setTimeout(() => resolve({ body: { data: [] } }), 300));
    answers.loans = how === 'hang' ? late : cutOff;
    const asking = loanWrittenUnder(key, { gaveUp, intervalMs: 60000 });
    await vi.waitFor(() => expect(service.requests).toHaveLength(1));
    giveUp();
    expect(await asking).toBeNull();
    expect(service.requests).toHaveLength(1);
  });
});

describe('lendBasket with request keys', () => {
  const member = { id: 147, memberType: 'student', name: 'Agus' };
  const keyed = (id) => ({ ...bookRecord({ id, title: `Buku ${id}` }), requestKey: String(id).repeat(32) });

  it("each entry's key goes with its request", async () => {
    answers.lend = () => ({ status: 201, body: { data: { id: 1 } } });
    await lendBasket({ member, basket: [keyed(1), keyed(2)], loanDays: 7 });
    expect(service.requests.map((r) => r.body.request_key)).toEqual(['1'.repeat(32), '2'.repeat(32)]);
  });

  it('a repeat answered by the service counts as lent, with the loan it names', async () => {
    answers.lend = () => ({
      status: 201,
      body: { data: { id: 40 }, repeat: true, message: 'Peminjaman ini sudah tercatat sebelumnya.' },
    });
    const { lent, refused } = await lendBasket({ member, basket: [keyed(1)], loanDays: 7 });
    expect(lent).toEqual([{ book: keyed(1), loan: loanRecord({ id: 40 }) }]);
    expect(refused).toEqual([]);
  });

  it('a refusal with an answer is not looked into', async () => {
    answers.lend = () => ({
      status: 409,
      body: { message: 'Kunci permintaan ini sudah dipakai untuk peminjaman lain.' },
    });
    const settleUnanswered = vi.fn();
    const { refused } = await lendBasket({ member, basket: [keyed(1)], loanDays: 7, settleUnanswered });
    expect(refused[0].reason).toBe('Kunci permintaan ini sudah dipakai untuk peminjaman lain.');
    expect(settleUnanswered).not.toHaveBeenCalled();
  });

  it.each([
    ['seen through as lent: lent, and the run goes on', { loan: { id: 70 } }, ['lent 1', 'lent 2', 'lent 3'], 3],
    [
      'seen through as refused: not lent, and the run goes on',
      { reason: 'Stok habis.' },
      ['lent 1', 'lent 3', 'refused 2: Stok habis.'],
      3,
    ],
    [
      'given up: the run stops, that entry unknown and the rest not sent',
      null,
      [
        'lent 1',
        'refused 2: Hasil belum diketahui karena layanan tidak menjawab. Tekan F10 lagi; buku tidak akan dipinjamkan dua kali.',
        'refused 3: Belum dikirim karena pemeriksaan dibatalkan.',
      ],
      2,
    ],
  ])('an unanswered request, %s', async (_, settled, outcome, sent) => {
    answers.lend = (body, req) =>
      body.book_id === 2 ? cutOff(body, req) : { status: 201, body: { data: { id: body.book_id } } };
    const settleUnanswered = vi.fn(async () => settled);
    const basket = [keyed(1), keyed(2), keyed(3)];
    const { lent, refused } = await lendBasket({ member, basket, loanDays: 7, settleUnanswered });
    expect(settleUnanswered.mock.calls.map(([book]) => book)).toEqual([basket[1]]);
    const told = [
      ...lent.map(({ book }) => `lent ${book.id}`),
      ...refused.map(({ book, reason }) => `refused ${book.id}: ${reason}`),
    ];
    expect(told).toEqual(outcome);
    expect(service.requests).toHaveLength(sent);
  });
});

describe('seeLoanThrough', () => {
  const book = { id: 2, title: 'Dua', requestKey: 'c'.repeat(32) };
  const written = (req) => ({ body: { data: [{ id: 80, request_key: keyOf(req) }] } });
  const nothing = () => ({ body: { data: [] } });

  // Each check answers with the next of `checks`; each sending again ends as the next of `sends`.
  function script(checks, sends) {
    answers.loans = (body, req) => checks.shift()(req);
    return vi.fn(() => sends.shift()());
  }

  it('a loan found written is lent without sending it again', async () => {
    const send = script([written], []);
    expect(await seeLoanThrough(book, send, { gaveUp: never })).toEqual({
      loan: loanRecord({ id: 80 }),
    });
    expect(send).not.toHaveBeenCalled();
  });

  it.each([
    ['lent', [async () => ({ id: 81 })], { loan: { id: 81 } }],
    [
      'refused by the service',
      [async () => Promise.reject({ response: { data: { message: 'Stok habis.' } } })],
      { reason: 'Stok habis.' },
    ],
  ])('nothing written: the request goes again under its key and is %s', async (_, sends, outcome) => {
    const send = script([nothing], sends);
    expect(await seeLoanThrough(book, send, { gaveUp: never })).toEqual(outcome);
    expect(send).toHaveBeenCalledOnce();
  });

  it('a request sent again without an answer is asked about again, the questions counted on', async () => {
    const send = script([nothing, written], [async () => Promise.reject(new Error('timeout of 15000ms exceeded'))]);
    const attempts = [];
    const settled = await seeLoanThrough(book, send, { gaveUp: never, onAttempt: (n) => attempts.push(n) });
    expect(settled).toEqual({ loan: loanRecord({ id: 80 }) });
    expect(attempts).toEqual([1, 2]);
  });

  it('giving up while the request is sent again ends with null', async () => {
    let giveUp;
    const gaveUp = new Promise((resolve) => (giveUp = resolve));
    const send = script([nothing], [() => new Promise(() => {})]);
    const seeing = seeLoanThrough(book, send, { gaveUp });
    await vi.waitFor(() => expect(send).toHaveBeenCalledOnce());
    giveUp();
    expect(await seeing).toBeNull();
  });
});

describe('cancelLending', () => {
  const lent = [
    { book: bookRecord({ id: 1, title: 'Satu' }), loan: loanRecord({ id: 31 }) },
    { book: bookRecord({ id: 2, title: 'Dua' }), loan: loanRecord({ id: 32 }) },
  ];

  it('undoes each loan in turn and keeps those the service refuses with its reason', async () => {
    answers.cancelLoan = (_, req) =>
      req.url.includes('/31/')
        ? { status: 200, body: { data: { id: 31, status: 'cancelled' } } }
        : { status: 409, body: { message: 'Peminjaman hanya dapat dibatalkan dalam 2 menit setelah dicatat.' } };
    const { cancelled, kept } = await cancelLending(lent);
    expect(service.requests.map((r) => r.path)).toEqual([
      '/api/modules/perpustakaan/loans/31/cancel',
      '/api/modules/perpustakaan/loans/32/cancel',
    ]);
    expect(cancelled.map(({ loan }) => [loan.id, loan.status])).toEqual([[31, 'cancelled']]);
    expect(kept).toEqual([
      { book: lent[1].book, reason: 'Peminjaman hanya dapat dibatalkan dalam 2 menit setelah dicatat.' },
    ]);
  });
});
