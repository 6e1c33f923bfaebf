import { describe, expect, it } from 'vitest';
import { groupOf, memberQuery, pageState, rowNumber, startingMemberType } from './memberRows.js';

describe('the row of a member', () => {
  it.each([
    ['a class', { group: 'VII A' }, 'VII A'],
    ['nothing', { group: '' }, '-'],
  ])('fourth column: %s', (_, member, text) => {
    expect(groupOf(member)).toBe(text);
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
