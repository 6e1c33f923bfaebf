import { describe, expect, it } from 'vitest';
import { avatarLetter, cardCodeOf, identityLine, memberRecordFrom, readMemberAnswer } from './memberAnswer.js';

const loan = { id: 7, book_title: 'Laskar Pelangi', due_date: '2025-03-08' };

describe('readMemberAnswer', () => {
  it.each([
    [
      'member, loans and policy side by side',
      { member: { id: 5, name: 'Ani' }, active_loans: [loan], policy: { max_borrow_books: 4, loan_duration_days: 14 } },
      { id: 5, name: 'Ani', loans: [loan], quota: 4, days: 14 },
    ],
    [
      'the member object itself with its own loans and quota',
      { id: 6, name: 'Budi', active_loans: [loan], max_quota: 2 },
      { id: 6, name: 'Budi', loans: [loan], quota: 2, days: 7 },
    ],
    [
      'a policy of 0 books and 0 days falls through to the member quota and 7 days',
      { member: { id: 5, name: 'Ani', max_quota: 5 }, policy: { max_borrow_books: 0, loan_duration_days: 0 } },
      { id: 5, name: 'Ani', loans: [], quota: 5, days: 7 },
    ],
    [
      'nothing set: three books, seven days, no loans',
      { member: { id: 5, name: 'Ani' } },
      { id: 5, name: 'Ani', loans: [], quota: 3, days: 7 },
    ],
    [
      'loans beside the member win over loans inside it',
      { member: { id: 5, name: 'Ani', active_loans: [{ id: 1 }] }, active_loans: [loan] },
      { id: 5, name: 'Ani', loans: [loan], quota: 3, days: 7 },
    ],
    ['a member known only by name', { name: 'Citra' }, { id: undefined, name: 'Citra', loans: [], quota: 3, days: 7 }],
    [
      'a member known only by its borrower id',
      { member: { borrower_id: 9, id: 0, name: 'Dedi' } },
      { id: 9, name: 'Dedi', loans: [], quota: 3, days: 7 },
    ],
  ])('%s', (_, data, expected) => {
    const answer = readMemberAnswer(data);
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
    expect(readMemberAnswer(data).member.lending_blocked_reason).toBe(reason);
  });

  it.each([
    ['no payload', undefined],
    ['null payload', null],
    ['an empty object', {}],
    ['a member without id or name', { member: { id: 0, name: '' } }],
    ['loans but no member', { active_loans: [loan] }],
    ['a bare string', 'ok'],
  ])('%s names no member', (_, data) => {
    expect(readMemberAnswer(data)).toBeNull();
  });
});

describe('memberRecordFrom', () => {
  it('takes the first present and truthy value of each chain', () => {
    expect(
      memberRecordFrom({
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
      member_type: 'employee',
      name: 'Pak Joko',
      nisn: '0081',
      nis: '2425',
      nip: '',
      nik: '3201',
      class_name: 'VII A',
      job_title: 'Guru IPA',
      avatar_url: 'http://foto/joko.jpg',
      unpaid_fines_total: 12500,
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
      { class_name: 'IX B', job_title: 'IX B' },
    ],
    ['info is the last resort', { info: 'Staf TU' }, { class_name: 'Staf TU', job_title: 'Staf TU' }],
    ['no type means student, no fines mean 0', {}, { member_type: 'student', unpaid_fines_total: 0 }],
  ])('%s', (_, m, expected) => {
    expect(memberRecordFrom({ id: 1, name: 'A', ...m })).toMatchObject(expected);
  });
});

describe('what the panel shows', () => {
  it.each([
    [{ member_type: 'student', nisn: '0081', nis: '2425' }, 'NISN: 0081'],
    [{ member_type: 'student', nis: '2425' }, 'NISN: 2425'],
    [{ member_type: 'student' }, 'NISN: -'],
    [{ member_type: 'employee', nip: '1980', nik: '3201' }, 'NIP: 1980'],
    [{ member_type: 'teacher', nik: '3201' }, 'NIP: 3201'],
    [{ member_type: 'employee' }, 'NIP: -'],
  ])('identity line of %j is %s', (member, line) => {
    expect(identityLine(member)).toBe(line);
  });

  it.each([
    [{ member_type: 'student', nisn: '0081', nis: '2425', nip: '1980' }, '0081'],
    [{ member_type: 'student', nis: '2425' }, '2425'],
    [{ member_type: 'employee', nip: '1980', nik: '3201', nisn: '0081' }, '1980'],
    [{ member_type: 'employee', nik: '3201' }, '3201'],
    [{ member_type: 'student' }, ''],
  ])('the card code of %j is "%s"', (member, code) => {
    expect(cardCodeOf(member)).toBe(code);
  });

  it.each([
    [{ name: 'Siti' }, 'S'],
    [{ name: '' }, 'A'],
    [{}, 'A'],
  ])('avatar letter of %j is %s', (member, letter) => {
    expect(avatarLetter(member)).toBe(letter);
  });
});
