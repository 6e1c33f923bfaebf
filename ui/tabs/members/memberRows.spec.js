import { describe, expect, it } from 'vitest';
import {
  activeLoansOf,
  groupOf,
  memberCodeOf,
  memberIdentity,
  memberQuery,
  pageState,
  rowNumber,
  startingMemberType,
  unpaidFinesOf,
} from './memberRows.js';

describe('memberIdentity', () => {
  it.each([
    ['NISN first', { nisn: '0081', nis: '2425001', nip: '1970', nik: '3204' }, '0081'],
    ['NIS when no NISN', { nisn: '', nis: '2425001', nip: '1970' }, '2425001'],
    ['NIP for staff', { nisn: null, nis: '', nip: '197001', nik: '3204' }, '197001'],
    ['NIK last', { nik: '3204001' }, '3204001'],
    ['none of the four', { member_code: 'SIS-0001' }, ''],
  ])('%s', (_, member, identity) => {
    expect(memberIdentity(member)).toBe(identity);
  });
});

describe('the row of a member', () => {
  it.each([
    ['own code', { id: 42, member_code: 'SIS-0042' }, 'SIS-0042'],
    ['no code', { id: 42 }, 'MBR-42'],
    ['empty code', { id: 'a7', member_code: '' }, 'MBR-a7'],
  ])('member code: %s', (_, member, code) => {
    expect(memberCodeOf(member)).toBe(code);
  });

  it.each([
    ['class', { class_name: 'VII A', job_title: 'Guru', position: 'Wali' }, 'VII A'],
    ['job title', { class_name: '', job_title: 'Guru Matematika', position: 'Wali' }, 'Guru Matematika'],
    ['position', { position: 'Kepala Tata Usaha' }, 'Kepala Tata Usaha'],
    ['nothing', {}, '-'],
  ])('fourth column: %s', (_, member, text) => {
    expect(groupOf(member)).toBe(text);
  });

  it.each([
    [{}, 0, 0],
    [{ active_loans_count: 2, unpaid_fines_total: 15000 }, 2, 15000],
    [{ active_loans_count: null, unpaid_fines_total: undefined }, 0, 0],
  ])('loans and fines of %o', (member, loans, fines) => {
    expect(activeLoansOf(member)).toBe(loans);
    expect(unpaidFinesOf(member)).toBe(fines);
  });

  it.each([
    [1, 0, 1],
    [1, 14, 15],
    [3, 0, 31],
    [10, 4, 140],
  ])('page %i, row %i is numbered %i', (page, index, number) => {
    expect(rowNumber(page, index)).toBe(number);
  });
});

describe('the tab', () => {
  it.each([
    [{ type: 'student' }, 'student'],
    [{ type: 'employee' }, 'employee'],
    [{}, 'student'],
    [undefined, 'student'],
    [{ type: 'teacher' }, 'student'],
    [{ type: 'toString' }, 'student'],
  ])('params %o start on %s', (params, type) => {
    expect(startingMemberType(params)).toBe(type);
  });

  it.each([
    ['no search', { page: 1, memberType: 'student', searchText: '' }, { page: 1, per_page: 15, type: 'student' }],
    [
      'blanks only',
      { page: 2, memberType: 'employee', searchText: '   ' },
      { page: 2, per_page: 15, type: 'employee' },
    ],
    [
      'trimmed text',
      { page: 1, memberType: 'student', searchText: '  Ani L ' },
      { page: 1, per_page: 15, type: 'student', search: 'Ani L' },
    ],
  ])('query with %s', (_, state, query) => {
    expect(memberQuery(state)).toEqual(query);
  });

  it.each([
    ['totals given', { rows: [1, 2], total: 40, lastPage: 3 }, { members: [1, 2], totalCount: 40, lastPage: 3 }],
    ['zero totals', { rows: [1, 2], total: 0, lastPage: 0 }, { members: [1, 2], totalCount: 2, lastPage: 1 }],
    ['empty page', { rows: [], total: 0, lastPage: 0 }, { members: [], totalCount: 0, lastPage: 1 }],
  ])('page state with %s', (_, page, state) => {
    expect(pageState(page)).toEqual(state);
  });
});
