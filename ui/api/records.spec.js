import { describe, expect, it } from 'vitest';
import {
  bookAnswerRecord,
  bookImportRecord,
  bookRecord,
  bookRecords,
  bookScanRecord,
  copyRecords,
  copyStatusRecord,
  dashboardRecord,
  deskMemberRecord,
  directoryMemberRecord,
  emptyFigures,
  finePaymentRecord,
  loanRecord,
  loanRecords,
  memberAnswerRecord,
  memberCardRecord,
  memberGroupRecord,
  operatorRecord,
  requestRecord,
  returnedLoanRecord,
  holdRecord,
  holdRecords,
  schoolRecord,
  signInRecord,
  verifiedSchoolRecord,
} from './records.js';

const rawLoan = { id: 7, book_title: 'Laskar Pelangi', due_date: '2025-03-08' };

describe('loanRecord', () => {
  it('reads every field of a full loan', () => {
    expect(
      loanRecord({
        id: 7,
        book_id: 70,
        book: { id: 71, title: 'Laskar Pelangi', call_number: '899.221 HIR l' },
        book_title: 'Lain',
        member: { id: 12, name: 'Ani Lestari' },
        member_name: 'x',
        member_type: 'student',
        borrower_identifier: '0081234228',
        loan_date: '2026-11-17',
        due_date: '2026-12-01',
        return_date: null,
        status: 'borrowed',
        fine_amount: 500,
        days_late: 13,
        fine_accrued: 13000,
        copy_barcode: 'C-1',
        renewals: 1,
      }),
    ).toEqual({
      id: 7,
      bookId: 71,
      title: 'Laskar Pelangi',
      callNumber: '899.221 HIR l',
      memberId: 12,
      memberName: 'Ani Lestari',
      memberType: 'student',
      cardCode: '0081234228',
      loanDate: '2026-11-17',
      dueDate: '2026-12-01',
      returnDate: null,
      status: 'borrowed',
      fineAmount: 500,
      daysLate: 13,
      fineAccrued: 13000,
      copyBarcode: 'C-1',
      renewals: 1,
    });
  });

  it.each([
    ['the book object first', { book: { title: 'Laskar', call_number: '813 HIR l' }, book_title: 'y' }, 'Laskar'],
    ['the flat title without it', { book_title: 'Bumi' }, 'Bumi'],
    ['the flat title when the object has none', { book: { title: '' }, book_title: 'Cadangan' }, 'Cadangan'],
    ['nothing', {}, ''],
  ])('title: %s', (_, loan, title) => {
    expect(loanRecord(loan).title).toBe(title);
  });

  it.each([
    ['the member object first', { member: { name: 'Ani' }, member_name: 'x' }, 'Ani'],
    ['the flat name without it', { member_name: 'Pak Budi' }, 'Pak Budi'],
    ['nothing', {}, ''],
  ])('borrower: %s', (_, loan, name) => {
    expect(loanRecord(loan).memberName).toBe(name);
  });

  it.each([
    ["the copy's own first", { call_number: '899.221 TOE b', book: { call_number: '899 TOE' } }, '899.221 TOE b'],
    ["the title's without it", { book: { call_number: '813 HIR l' } }, '813 HIR l'],
    ['nothing', {}, ''],
  ])('call number: %s', (_, loan, callNumber) => {
    expect(loanRecord(loan).callNumber).toBe(callNumber);
  });

  it.each([
    ['missing', {}, [0, 0, 0]],
    ['null', { fine_amount: null, days_late: null, fine_accrued: null }, [0, 0, 0]],
    ['as text', { fine_amount: '2500', days_late: '3', fine_accrued: '3000' }, [2500, 3, 3000]],
  ])('figures %s', (_, loan, [fineAmount, daysLate, fineAccrued]) => {
    expect(loanRecord(loan)).toMatchObject({ fineAmount, daysLate, fineAccrued });
  });

  it.each([
    ['a list', [rawLoan, null, 'x'], 1],
    ['no list', { data: [rawLoan] }, 0],
    ['nothing', undefined, 0],
  ])('loanRecords of %s keeps the loans only', (_, payload, length) => {
    expect(loanRecords(payload)).toHaveLength(length);
  });
});

const rawHold = {
  id: 4,
  book_id: 9,
  book_title: 'Laskar Pelangi',
  member_id: 12,
  member_name: 'Budi',
  member_class: 'VII A',
  held_for_label: 'Budi, VII A',
  status: 'ready',
  position: 0,
  copy_barcode: 'INV-000001',
  ready_until: '2027-01-06',
};
const keptHold = {
  id: 4,
  bookId: 9,
  title: 'Laskar Pelangi',
  memberId: 12,
  memberName: 'Budi',
  memberClass: 'VII A',
  heldForLabel: 'Budi, VII A',
  status: 'ready',
  position: 0,
  copyBarcode: 'INV-000001',
  readyUntil: '2027-01-06',
};

describe('holdRecord', () => {
  it.each([
    ['a kept copy', rawHold, keptHold],
    [
      'a place in the queue, named by the member alone',
      { id: 5, book_id: 9, member_name: 'Citra', status: 'queued', position: 2 },
      {
        id: 5,
        bookId: 9,
        title: '',
        memberId: undefined,
        memberName: 'Citra',
        memberClass: '',
        heldForLabel: 'Citra',
        status: 'queued',
        position: 2,
        copyBarcode: '',
        readyUntil: null,
      },
    ],
  ])('%s', (_, payload, record) => {
    expect(holdRecord(payload)).toEqual(record);
  });

  it('a list keeps only the records', () => {
    expect(holdRecords([rawHold, null, 'x'])).toEqual([keptHold]);
    expect(holdRecords(undefined)).toEqual([]);
  });
});

describe('returnedLoanRecord', () => {
  it.each([
    [
      'a full answer',
      { member: { name: 'Ani' }, days_late: 2, fine_amount: 2000 },
      { memberName: 'Ani', daysLate: 2, fineAmount: 2000, heldFor: null },
    ],
    [
      'the flat name',
      { member_name: 'Budi', fine_amount: 0 },
      { memberName: 'Budi', daysLate: null, fineAmount: 0, heldFor: null },
    ],
    ['no figures', {}, { memberName: '', daysLate: null, fineAmount: null, heldFor: null }],
    [
      'a copy kept for the first in the queue',
      { member_name: 'Ani', held_for: rawHold },
      { memberName: 'Ani', daysLate: null, fineAmount: null, heldFor: keptHold },
    ],
  ])('%s', (_, payload, record) => {
    expect(returnedLoanRecord(payload)).toEqual(record);
  });

  it.each([[undefined], [null], [[]]])('%j names no loan', (payload) => {
    expect(returnedLoanRecord(payload)).toBeNull();
  });
});

describe('memberAnswerRecord', () => {
  const loan = loanRecord(rawLoan);

  it.each([
    [
      'member, loans and policy side by side',
      {
        member: { id: 5, name: 'Ani' },
        active_loans: [rawLoan],
        policy: { max_borrow_books: 4, loan_duration_days: 14 },
      },
      { id: 5, name: 'Ani', loans: [loan], quota: 4, days: 14 },
    ],
    [
      'the member object itself with its own loans and quota',
      { id: 6, name: 'Budi', active_loans: [rawLoan], max_quota: 2 },
      { id: 6, name: 'Budi', loans: [loan], quota: 2, days: 0 },
    ],
    [
      'a policy of 0 books and 0 days falls through to the member quota, and to none set',
      { member: { id: 5, name: 'Ani', max_quota: 5 }, policy: { max_borrow_books: 0, loan_duration_days: 0 } },
      { id: 5, name: 'Ani', loans: [], quota: 5, days: 0 },
    ],
    [
      'nothing set: no quota, no days, no loans',
      { member: { id: 5, name: 'Ani' } },
      { id: 5, name: 'Ani', loans: [], quota: 0, days: 0 },
    ],
    [
      'loans beside the member win over loans inside it',
      { member: { id: 5, name: 'Ani', active_loans: [{ id: 1 }] }, active_loans: [rawLoan] },
      { id: 5, name: 'Ani', loans: [loan], quota: 0, days: 0 },
    ],
    ['a member known only by name', { name: 'Citra' }, { id: undefined, name: 'Citra', loans: [], quota: 0, days: 0 }],
    [
      'a member known only by its borrower id',
      { member: { borrower_id: 9, id: 0, name: 'Dedi' } },
      { id: 9, name: 'Dedi', loans: [], quota: 0, days: 0 },
    ],
  ])('%s', (_, data, expected) => {
    const answer = memberAnswerRecord(data);
    expect(answer.member.id).toBe(expected.id);
    expect(answer.member.name).toBe(expected.name);
    expect(answer.activeLoans).toEqual(expected.loans);
    expect(answer.borrowQuota).toBe(expected.quota);
    expect(answer.loanDays).toBe(expected.days);
  });

  it.each([
    [
      'beside the member',
      { member: { id: 5, name: 'Ani' }, lending_blocked_reason: 'Ani masih terlambat.' },
      'Ani masih terlambat.',
    ],
    [
      'on the member object itself',
      { id: 5, name: 'Ani', lending_blocked_reason: 'Denda terlalu besar.' },
      'Denda terlalu besar.',
    ],
    ['null when the rules allow a loan', { member: { id: 5, name: 'Ani' }, lending_blocked_reason: null }, ''],
    ['missing from an older service', { member: { id: 5, name: 'Ani' } }, ''],
  ])('the reason lending is refused: %s', (_, data, reason) => {
    expect(memberAnswerRecord(data).member.lendingBlockedReason).toBe(reason);
  });

  it.each([
    [
      'a range and a single day',
      [
        { id: 1, name: 'Libur Idul Fitri', start_date: '2025-03-29', end_date: '2025-04-11' },
        { id: 2, name: 'Hari Buruh', start_date: '2025-05-01' },
      ],
      [
        { id: 1, name: 'Libur Idul Fitri', startDate: '2025-03-29', endDate: '2025-04-11' },
        { id: 2, name: 'Hari Buruh', startDate: '2025-05-01', endDate: '2025-05-01' },
      ],
    ],
    ['none sent by an older service', undefined, []],
    ['entries without a start left out', [{ id: 3, name: 'Rusak' }, null], []],
  ])('the closed days ahead: %s', (_, closedDays, expected) => {
    const answer = memberAnswerRecord({ member: { id: 5, name: 'Ani' }, policy: { closed_days: closedDays } });
    expect(answer.closedDays).toEqual(expected);
  });

  it.each([
    ['no payload', undefined],
    ['null payload', null],
    ['an empty object', {}],
    ['a member without id or name', { member: { id: 0, name: '' } }],
    ['loans but no member', { active_loans: [rawLoan] }],
    ['a bare string', 'ok'],
  ])('%s names no member', (_, data) => {
    expect(memberAnswerRecord(data)).toBeNull();
  });
});

describe('deskMemberRecord', () => {
  it('takes the first present and truthy value of each chain', () => {
    expect(
      deskMemberRecord({
        id: 0,
        borrower_id: 12,
        borrower_type: '',
        member_type: 'employee',
        name: 'Pak Joko',
        identifier: '',
        nisn: '0081',
        nis: '2425',
        nip: null,
        nik: '3201',
        class_or_position: '',
        class_name: 'VII A',
        job_title: 'Guru IPA',
        info: 'lama',
        photo_url: '',
        avatar_url: 'http://foto/joko.jpg',
        unpaid_fines_total: 12500,
      }),
    ).toEqual({
      id: 12,
      memberType: 'employee',
      name: 'Pak Joko',
      nisn: '0081',
      nis: '2425',
      nip: '',
      nik: '3201',
      className: 'VII A',
      jobTitle: 'Guru IPA',
      avatarUrl: 'http://foto/joko.jpg',
      unpaidFinesTotal: 12500,
      lendingBlockedReason: '',
    });
  });

  it.each([
    [
      'identifier wins for nisn, nis and nip',
      { identifier: 'X1', nisn: 'N', nis: 'S', nip: 'P' },
      { nisn: 'X1', nis: 'S', nip: 'P' },
    ],
    ['identifier fills nis and nip when missing', { identifier: 'X1' }, { nisn: 'X1', nis: 'X1', nip: 'X1' }],
    [
      'class_or_position fills class and position',
      { class_or_position: 'IX B', class_name: 'VII' },
      { className: 'IX B', jobTitle: 'IX B' },
    ],
    ['info is the last resort', { info: 'Staf TU' }, { className: 'Staf TU', jobTitle: 'Staf TU' }],
    [
      'the photo address first',
      { photo_url: 'http://foto/a.jpg', avatar_url: 'x' },
      { avatarUrl: 'http://foto/a.jpg' },
    ],
    ['no type means student, no fines mean 0', {}, { memberType: 'student', unpaidFinesTotal: 0 }],
  ])('%s', (_, m, expected) => {
    expect(deskMemberRecord({ id: 1, name: 'A', ...m })).toMatchObject(expected);
  });
});

describe('bookRecord', () => {
  it('reads every field the desk uses', () => {
    expect(
      bookRecord({
        id: 3,
        book_id: 30,
        title: 'Laskar Pelangi',
        author: 'Andrea Hirata',
        publisher: 'Bentang',
        year_published: 2005,
        call_number: '813 HIR l',
        qr_code: 'QR-3',
        barcode: 'BK-3',
        isbn: '978-979',
        ddc_code: '813',
        ddc_class: 'Sastra',
        category: 'Novel',
        ddc_class_name: 'Kesusastraan',
        shelf_location: 'Rak 8',
        available_copies: 2,
        total_copies: 5,
      }),
    ).toEqual({
      id: 3,
      lendingId: 30,
      title: 'Laskar Pelangi',
      author: 'Andrea Hirata',
      publisher: 'Bentang',
      yearPublished: '2005',
      callNumber: '813 HIR l',
      qrCode: 'QR-3',
      barcode: 'BK-3',
      isbn: '978-979',
      ddcCode: '813',
      ownDdcCode: '813',
      category: 'Novel',
      shelfLocation: 'Rak 8',
      availableCopies: 2,
      totalCopies: 5,
    });
  });

  it.each([
    ['a missing text is empty', {}, 'author', ''],
    ['a null text is empty', { author: null }, 'author', ''],
    ['a class number sent as a number is text', { ddc_code: 813 }, 'ownDdcCode', '813'],
    ['a year sent as a number is text', { year_published: 2005 }, 'yearPublished', '2005'],
    ['no year is empty', {}, 'yearPublished', ''],
    ['the category falls back to the class name', { category: '', ddc_class_name: 'Agama' }, 'category', 'Agama'],
    ['neither category nor class name is empty', {}, 'category', ''],
    ['the total count', { total_copies: 3 }, 'totalCopies', 3],
    ['the total count as text', { total_copies: '3' }, 'totalCopies', 3],
    ['no total count is 0', {}, 'totalCopies', 0],
    ['a null total count is 0', { total_copies: null }, 'totalCopies', 0],
  ])('%s', (_, book, field, value) => {
    expect(bookRecord({ id: 1, ...book })[field]).toBe(value);
  });

  it.each([
    ['book_id', { id: 1, book_id: 101 }, 101],
    ['the id without book_id', { id: 2 }, 2],
    ['the id when book_id is 0', { id: 3, book_id: 0 }, 3],
  ])('lends under %s', (_, book, id) => {
    expect(bookRecord(book).lendingId).toBe(id);
  });

  it.each([
    ['the DDC code', { ddc_code: '813', ddc_class: '800' }, '813', '813'],
    ['the main class without a code', { ddc_code: '', ddc_class: '800' }, '800', ''],
    ['nothing', {}, '', ''],
  ])('DDC: %s', (_, book, ddc, own) => {
    expect(bookRecord(book).ddcCode).toBe(ddc);
    expect(bookRecord(book).ownDdcCode).toBe(own);
  });

  it.each([
    ['absent', {}, null],
    ['a number', { available_copies: 2 }, 2],
    ['0', { available_copies: 0 }, 0],
    ['null counts as 0', { available_copies: null }, 0],
    ['as text', { available_copies: '3' }, 3],
    ['negative', { available_copies: -1 }, -1],
  ])('copies on the shelf: %s', (_, book, copies) => {
    expect(bookRecord(book).availableCopies).toBe(copies);
  });
});

describe('bookRecords', () => {
  it.each([
    ['no list', { data: [] }, []],
    ['null', null, []],
    ['entries that are no record left out', [{ id: 1, title: 'A' }, null, 'B', [2]], [1]],
  ])('%s', (_, list, ids) => {
    expect(bookRecords(list).map((book) => book.id)).toEqual(ids);
  });

  it('reads each title as a book record', () => {
    expect(bookRecords([{ id: 1, call_number: '813 HIR l' }])[0]).toEqual(
      bookRecord({ id: 1, call_number: '813 HIR l' }),
    );
  });
});

describe('bookAnswerRecord', () => {
  it.each([
    ['a title', { id: 4, title: 'Bumi Manusia' }, { id: 4, title: 'Bumi Manusia' }],
    ['no payload', undefined, null],
    ['a list', [{ id: 4 }], null],
    ['a text', 'ok', null],
  ])('%s', (_, payload, expected) => {
    const record = bookAnswerRecord(payload);
    if (expected === null) expect(record).toBeNull();
    else expect(record).toMatchObject(expected);
  });
});

describe('bookScanRecord', () => {
  const book = { id: 3, title: 'Laskar Pelangi' };

  it.each([
    ['data.book', { book }, 3],
    ['data itself', book, 3],
    ['no payload', undefined, null],
    ['null', null, null],
    ['a bare string', 'ok', null],
  ])('the book of %s', (_, data, id) => {
    expect(bookScanRecord(data).book?.id ?? null).toBe(id);
  });

  it.each([
    ['beside the title', { book, copy_barcode: 'C-1' }, 'C-1'],
    ['on the title, as the older shape sends it', { book: { ...book, copy_barcode: 'C-2' } }, 'C-2'],
    ['beside wins', { book: { ...book, copy_barcode: 'C-2' }, copy_barcode: 'C-1' }, 'C-1'],
    ['a title only', { book }, ''],
  ])('the scanned copy %s', (_, data, copy) => {
    expect(bookScanRecord(data).copyBarcode).toBe(copy);
  });

  it.each([
    ['several titles', { candidates: [book, { id: 4, title: 'Bumi' }] }, [3, 4]],
    ['an empty list', { candidates: [], book }, null],
    ['no list', { book }, null],
  ])('candidates: %s', (_, data, ids) => {
    const { candidates, book: named } = bookScanRecord(data);
    expect(candidates?.map((candidate) => candidate.id) ?? null).toEqual(ids);
    // A code of several titles names no single book, so nothing is lent on a guess.
    if (ids) expect(named).toBeNull();
  });

  it.each([
    [
      'a copy out on loan',
      { status: 'borrowed', barcode: 'C-1', borrower_name: 'Ani', borrower_class: 'VII A', due_date: '2025-03-01' },
      { status: 'borrowed', barcode: 'C-1', borrowerName: 'Ani', borrowerClass: 'VII A', dueDate: '2025-03-01' },
    ],
    [
      'a lost copy',
      { status: 'lost', barcode: 'C-2' },
      { status: 'lost', barcode: 'C-2', borrowerName: '', borrowerClass: '', dueDate: null },
    ],
    [
      'a damaged copy',
      { status: 'damaged', barcode: 'C-4' },
      { status: 'damaged', barcode: 'C-4', borrowerName: '', borrowerClass: '', dueDate: null },
    ],
    ['a free copy', { status: 'available', barcode: 'C-3' }, null],
    ['no copy', undefined, null],
  ])('unavailable copy: %s', (_, copy, expected) => {
    expect(bookScanRecord({ book, copy }).unavailableCopy).toEqual(expected);
  });

  it.each([
    [
      'two lent copies',
      [
        { barcode: 'C-1', status: 'borrowed', borrower_name: 'Ani', borrower_class: 'VII A', due_date: '2025-03-01' },
        { barcode: 'C-2', status: 'borrowed', borrower_name: 'Pak Budi', borrower_class: null, due_date: '2025-03-04' },
      ],
      [
        { barcode: 'C-1', status: 'borrowed', borrowerName: 'Ani', borrowerClass: 'VII A', dueDate: '2025-03-01' },
        { barcode: 'C-2', status: 'borrowed', borrowerName: 'Pak Budi', borrowerClass: '', dueDate: '2025-03-04' },
      ],
    ],
    ['none sent', undefined, []],
    ['not a list', { barcode: 'C-1' }, []],
  ])('holders: %s', (_, holders, expected) => {
    expect(bookScanRecord({ book, holders }).holders).toEqual(expected);
  });
});

describe('copyRecords', () => {
  it('reads each copy with its loans, leaving out entries that are no record', () => {
    const copies = copyRecords([
      {
        id: 7,
        barcode: 'INV-000007',
        status: 'borrowed',
        borrower_name: 'Ani',
        borrower_class: 'VII A',
        due_date: '2025-03-08',
        loans: [
          {
            id: 3,
            member_name: 'Ani',
            member_class: 'VII A',
            loan_date: '2025-03-01',
            due_date: '2025-03-08',
            return_date: null,
            status: 'borrowed',
            condition: null,
          },
          null,
        ],
      },
      'junk',
      { id: 8, barcode: 'INV-000008', status: 'withdrawn' },
    ]);
    expect(copies).toEqual([
      {
        id: 7,
        barcode: 'INV-000007',
        status: 'borrowed',
        borrowerName: 'Ani',
        borrowerClass: 'VII A',
        dueDate: '2025-03-08',
        keptFor: null,
        loans: [
          {
            id: 3,
            memberName: 'Ani',
            memberClass: 'VII A',
            loanDate: '2025-03-01',
            dueDate: '2025-03-08',
            returnDate: null,
            status: 'borrowed',
            condition: '',
          },
        ],
      },
      {
        id: 8,
        barcode: 'INV-000008',
        status: 'withdrawn',
        borrowerName: '',
        borrowerClass: '',
        dueDate: null,
        keptFor: null,
        loans: [],
      },
    ]);
    expect(copyRecords(null)).toEqual([]);
  });

  it('a copy kept at the counter names the hold it waits for', () => {
    expect(copyRecords([{ id: 1, barcode: 'INV-000001', status: 'available', kept_for: rawHold }])[0].keptFor).toEqual(
      keptHold,
    );
  });

  it.each([
    ['a charge', { copy: { id: 1, barcode: 'INV-1', status: 'lost' }, charge: 50000 }, 50000, 'lost'],
    ['no answer', undefined, 0, null],
  ])('a marked copy: %s', (_, data, charge, status) => {
    const answer = copyStatusRecord(data);
    expect(answer.charge).toBe(charge);
    expect(answer.copy?.status ?? null).toBe(status);
  });
});

describe('requestRecord', () => {
  it.each([
    ['borrower name', { borrower_name: 'Ani', member_name: 'Budi' }, 'Ani'],
    ['member name', { borrower_name: '', member_name: 'Budi' }, 'Budi'],
    ['no name', {}, ''],
  ])('name: %s', (_, request, name) => {
    expect(requestRecord(request).requesterName).toBe(name);
  });

  it.each([
    [
      'book object',
      { book: { id: 7, title: 'Laskar Pelangi', call_number: '899.221 HIR l' }, book_id: 8, book_title: 'Lain' },
      [7, 'Laskar Pelangi', '899.221 HIR l'],
    ],
    ['book title only', { book_id: 8, book_title: 'Bumi Manusia' }, [8, 'Bumi Manusia', '']],
    ['book without title', { book: { title: '' }, book_title: 'Cadangan' }, [null, 'Cadangan', '']],
    ['nothing', {}, [null, '', '']],
  ])('title: %s', (_, request, [titleId, title, callNumber]) => {
    expect(requestRecord(request)).toMatchObject({ titleId, title, callNumber });
  });

  it.each([
    ['card code first', { borrower_identifier: '0081', member_identifier: 'SIS-1', nisn: '0082', nip: '1970' }, '0081'],
    ['member code', { borrower_identifier: '', member_identifier: 'SIS-1', nisn: '0082' }, 'SIS-1'],
    ['NISN', { nisn: '0082', nip: '1970' }, '0082'],
    ['NIP last', { nisn: '', nip: '1970' }, '1970'],
    ['none', { borrower_name: 'Tanpa Kartu' }, ''],
  ])('card code: %s', (_, request, code) => {
    expect(requestRecord(request).cardCode).toBe(code);
  });

  it('keeps the rest as sent', () => {
    expect(
      requestRecord({
        id: 4,
        created_at: '2025-03-05T07:30:00Z',
        borrower_type: 'student',
        notes: 'Untuk tugas',
        status: 'pending',
      }),
    ).toMatchObject({
      id: 4,
      createdAt: '2025-03-05T07:30:00Z',
      requesterType: 'student',
      notes: 'Untuk tugas',
      status: 'pending',
    });
  });
});

describe('memberGroupRecord', () => {
  it.each([
    [
      { member_type: 'employee', name: 'Guru IPA', member_count: 4 },
      { memberType: 'employee', name: 'Guru IPA', memberCount: 4 },
    ],
    [
      { member_type: 'student', name: null },
      { memberType: 'student', name: '', memberCount: 0 },
    ],
    [
      { name: 'VII A', member_count: '12' },
      { memberType: 'student', name: 'VII A', memberCount: 12 },
    ],
  ])('%j', (group, record) => {
    expect(memberGroupRecord(group)).toEqual(record);
  });
});

describe('memberCardRecord', () => {
  it('reads the card code and the own number the service chose, and leaves missing fields empty', () => {
    expect(
      memberCardRecord({
        id: 9,
        member_type: 'employee',
        name: 'Pak Eko',
        group: 'Guru IPA',
        card_code: '3204123456789012',
        card_number: '',
        nik: '3204123456789012',
        member_code: 'PEG-9',
        photo_url: 'https://sekolah.sch.id/eko.jpg',
      }),
    ).toEqual({
      id: 9,
      memberType: 'employee',
      name: 'Pak Eko',
      group: 'Guru IPA',
      cardCode: '3204123456789012',
      cardNumber: '',
      nisn: '',
      nis: '',
      nip: '',
      nik: '3204123456789012',
      memberCode: 'PEG-9',
      photoUrl: 'https://sekolah.sch.id/eko.jpg',
    });
  });
});

describe('directoryMemberRecord', () => {
  it.each([
    ['NISN first', { nisn: '0081', nis: '2425001', nip: '1970', nik: '3204' }, '0081'],
    ['NIS when no NISN', { nisn: '', nis: '2425001', nip: '1970' }, '2425001'],
    ['NIP for staff', { nisn: null, nis: '', nip: '197001', nik: '3204' }, '197001'],
    ['NIK last', { nik: '3204001' }, '3204001'],
    ['none of the four', { member_code: 'SIS-0001' }, ''],
  ])('identity: %s', (_, member, identity) => {
    expect(directoryMemberRecord(member).identity).toBe(identity);
  });

  it.each([
    ['own code', { id: 42, member_code: 'SIS-0042' }, 'SIS-0042'],
    ['no code', { id: 42 }, 'MBR-42'],
    ['empty code', { id: 'a7', member_code: '' }, 'MBR-a7'],
  ])('member code: %s', (_, member, code) => {
    expect(directoryMemberRecord(member).memberCode).toBe(code);
  });

  it.each([
    ['class', { class_name: 'VII A', job_title: 'Guru', position: 'Wali' }, 'VII A'],
    ['job title', { class_name: '', job_title: 'Guru Matematika', position: 'Wali' }, 'Guru Matematika'],
    ['position', { position: 'Kepala Tata Usaha' }, 'Kepala Tata Usaha'],
    ['nothing', {}, ''],
  ])('group: %s', (_, member, group) => {
    expect(directoryMemberRecord(member).group).toBe(group);
  });

  it.each([
    [{}, 0, 0],
    [{ active_loans_count: 2, unpaid_fines_total: 15000 }, 2, 15000],
    [{ active_loans_count: null, unpaid_fines_total: undefined }, 0, 0],
  ])('loans and fines of %o', (member, activeLoans, unpaidFines) => {
    expect(directoryMemberRecord(member)).toMatchObject({ activeLoans, unpaidFines });
  });
});

describe('dashboardRecord', () => {
  it.each([
    [
      'first fields',
      { total_books: 12, total_copies: 30, active_loans: 4, overdue_loans: 2, total_fines_collected: 5000 },
      [12, 30, 4, 2, 5000],
    ],
    [
      'second fields',
      { total_titles: 11, total_exemplars: 29, borrowed_count: 3, overdue_count: 1, total_fines: 7500 },
      [11, 29, 3, 1, 7500],
    ],
    [
      'a zero first field falls back',
      { total_books: 0, total_titles: 9, total_fines_collected: 0, total_fines: 7500 },
      [9, 0, 0, 0, 7500],
    ],
    [
      'first wins over second',
      { total_books: 5, total_titles: 9, overdue_loans: 3, overdue_count: 8 },
      [5, 0, 0, 3, 0],
    ],
    ['only total_titles', { total_titles: 400 }, [400, 0, 0, 0, 0]],
    ['nothing', {}, [0, 0, 0, 0, 0]],
  ])('figures: %s', (_, record, [totalBooks, totalCopies, activeLoans, overdueLoans, totalFines]) => {
    expect(dashboardRecord(record).figures).toEqual({ totalBooks, totalCopies, activeLoans, overdueLoans, totalFines });
  });

  it('before anything is read every figure is 0', () => {
    expect(emptyFigures()).toEqual({
      totalBooks: 0,
      totalCopies: 0,
      activeLoans: 0,
      overdueLoans: 0,
      totalFines: 0,
    });
  });

  it.each([
    ['the unpaid total when sent', { unpaid_fines_total: 4000, total_fines_collected: 9000 }, 4000],
    ['an unpaid total of 0 is a figure', { unpaid_fines_total: 0, total_fines: 7500 }, 0],
    ['the fines figure without one', { total_fines: 7500 }, 7500],
  ])("the frame's unpaid fines: %s", (_, record, expected) => {
    expect(dashboardRecord(record).frameFigures.unpaidFines).toBe(expected);
  });

  it.each([
    ['overdue_loans first', { overdue_loans: 3, overdue_count: 9 }, 3],
    ['overdue_count without it', { overdue_count: 9 }, 9],
    ['neither', {}, 0],
  ])("the frame's overdue loans: %s", (_, record, expected) => {
    expect(dashboardRecord(record).frameFigures.overdue).toBe(expected);
  });

  it.each([
    ['both series', { daily_circulation: [{ date: '2025-03-01' }], loans_by_ddc: [{ class: '000' }] }, [1, 1]],
    ['no series', {}, [null, null]],
    ['series that are no lists', { daily_circulation: 'x', loans_by_ddc: {} }, [null, null]],
  ])('the charts: %s', (_, record, [days, classes]) => {
    const { dailyCirculation, loansByDdc } = dashboardRecord(record);
    expect(dailyCirculation?.length ?? null).toBe(days);
    expect(loansByDdc?.length ?? null).toBe(classes);
  });

  it.each([[undefined], [null], [[]], ['x']])('%j is no record', (payload) => {
    expect(dashboardRecord(payload)).toBeNull();
  });
});

describe('finePaymentRecord', () => {
  it.each([
    [
      { payment: { id: 1 }, unpaid_fines_total: 2500 },
      { payment: { id: 1 }, unpaidFinesTotal: 2500 },
    ],
    [{}, { payment: null, unpaidFinesTotal: 0 }],
    [undefined, { payment: null, unpaidFinesTotal: 0 }],
  ])('%j', (payload, record) => {
    expect(finePaymentRecord(payload)).toEqual(record);
  });
});

describe('operatorRecord', () => {
  it.each([
    [
      'a full record',
      { id: 1, name: 'Bu Ratna', roles: ['librarian', 'teacher'] },
      { name: 'Bu Ratna', roles: ['librarian', 'teacher'] },
    ],
    ['no name', { roles: ['admin'] }, { name: '', roles: ['admin'] }],
    ['a name that is no text', { name: 7, roles: [] }, { name: '', roles: [] }],
    ['roles that are no list', { name: 'A', roles: 'admin' }, { name: 'A', roles: [] }],
    ['an empty record', {}, { name: '', roles: [] }],
    ['null', null, null],
    ['a list', [{ name: 'A' }], null],
    ['a text', 'Bu Ratna', null],
  ])('%s', (_, user, expected) => {
    expect(operatorRecord(user)).toEqual(expected);
  });
});

describe('schoolRecord', () => {
  it.each([
    [
      'a full record',
      { id: 12, school_name: 'SMP NEGERI 3 WANGKARA' },
      { id: 12, schoolName: 'SMP NEGERI 3 WANGKARA' },
    ],
    ['no name', { id: 12 }, { id: 12, schoolName: '' }],
    ['no id', { school_name: 'SMA Harapan' }, { id: null, schoolName: 'SMA Harapan' }],
    ['null', null, null],
    ['a list', [], null],
  ])('%s', (_, school, expected) => {
    expect(schoolRecord(school)).toEqual(expected);
  });
});

describe('signInRecord', () => {
  const user = { id: 1, name: 'Bu Ratna', roles: ['librarian'] };
  const school = { id: 12, school_name: 'SMP NEGERI 3 WANGKARA' };

  it('reads the token, the operator and the school, and keeps both as sent', () => {
    expect(signInRecord({ token: 'sesi-1', user, school })).toEqual({
      token: 'sesi-1',
      user: { name: 'Bu Ratna', roles: ['librarian'] },
      school: { id: 12, schoolName: 'SMP NEGERI 3 WANGKARA' },
      sent: { user, school },
    });
  });

  it.each([
    ['no token', { user }, ''],
    ['an empty token', { token: '', user }, ''],
    ['a token that is no text', { token: 42, user }, ''],
    ['no payload', undefined, ''],
    ['a payload that is no record', 'sesi-1', ''],
  ])('token with %s is empty', (_, payload, token) => {
    expect(signInRecord(payload).token).toBe(token);
  });

  it.each([
    ['no operator', { token: 't', school }, null, school],
    ['an operator that is no record', { token: 't', user: 'Bu Ratna' }, null, null],
    ['no school', { token: 't', user }, user, null],
    ['a school that is no record', { token: 't', user, school: 12 }, user, null],
  ])('with %s', (_, payload, sentUser, sentSchool) => {
    const answer = signInRecord(payload);
    expect(answer.sent).toEqual({ user: sentUser, school: sentSchool });
    expect(answer.user).toEqual(operatorRecord(sentUser));
    expect(answer.school).toEqual(schoolRecord(sentSchool));
  });
});

describe('verifiedSchoolRecord', () => {
  it.each([
    [
      'a full answer',
      { school_id: 12, school_name: 'SMP NEGERI 3 WANGKARA' },
      { schoolId: 12, schoolName: 'SMP NEGERI 3 WANGKARA' },
    ],
    ['no school id', { school_name: 'SMA Harapan' }, { schoolId: null, schoolName: 'SMA Harapan' }],
    ['a null school id', { school_id: null, school_name: 'A' }, { schoolId: null, schoolName: 'A' }],
    ['no name', { school_id: 3 }, { schoolId: 3, schoolName: '' }],
    ['no payload', undefined, null],
    ['a text', 'ok', null],
  ])('%s', (_, payload, expected) => {
    expect(verifiedSchoolRecord(payload)).toEqual(expected);
  });
});

describe('bookImportRecord', () => {
  it('reads the figures and each row of a batch', () => {
    expect(
      bookImportRecord({
        titles_added: 1,
        copies_added: 4,
        titles_with_new_copies: 1,
        already_imported: 0,
        refused: 1,
        rows: [
          { row: 2, outcome: 'title_added', book_id: 9, title: 'Bumi Manusia', copies: 2, reason: '' },
          { row: 3, outcome: 'refused', book_id: null, title: '', copies: 0, reason: 'Judul buku kosong.' },
          'no row',
        ],
      }),
    ).toEqual({
      titlesAdded: 1,
      copiesAdded: 4,
      titlesWithNewCopies: 1,
      alreadyImported: 0,
      refused: 1,
      rows: [
        { row: 2, outcome: 'title_added', bookId: 9, title: 'Bumi Manusia', copies: 2, reason: '' },
        { row: 3, outcome: 'refused', bookId: null, title: '', copies: 0, reason: 'Judul buku kosong.' },
      ],
    });
  });

  it.each([undefined, 'ok', []])('reads %j as nothing done', (payload) => {
    expect(bookImportRecord(payload)).toEqual({
      titlesAdded: 0,
      copiesAdded: 0,
      titlesWithNewCopies: 0,
      alreadyImported: 0,
      refused: 0,
      rows: [],
    });
  });
});
