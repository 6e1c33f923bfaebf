import { describe, expect, it } from 'vitest';
import { loanRecord } from '../../api/records.js';
import { daysLateText, overdueQuery, overdueRow } from './overdueLoans.js';

describe('overdueRow', () => {
  it.each([
    [
      'a full loan',
      loanRecord({
        id: 7,
        member_name: 'Ani Lestari',
        borrower_identifier: '0081234228',
        book: { title: 'Laskar Pelangi', call_number: '899.221 HIR l' },
        due_date: '2026-12-01',
        days_late: 13,
        fine_accrued: 13000,
      }),
      {
        id: 7,
        memberName: 'Ani Lestari',
        cardCode: '0081234228',
        title: 'Laskar Pelangi',
        callNumber: '899.221 HIR l',
        dueDate: '2026-12-01',
        daysLate: 13,
        fineAccrued: 13000,
      },
    ],
    [
      'nothing but the id',
      loanRecord({ id: 9 }),
      {
        id: 9,
        memberName: '-',
        cardCode: '',
        title: '-',
        callNumber: '-',
        dueDate: null,
        daysLate: 0,
        fineAccrued: 0,
      },
    ],
  ])('%s', (_, loan, row) => {
    expect(overdueRow(loan)).toEqual(row);
  });
});

describe('the list', () => {
  it.each([
    [1, { status: 'overdue', page: 1, per_page: 15 }],
    [4, { status: 'overdue', page: 4, per_page: 15 }],
  ])('page %i asks for %o', (page, query) => {
    expect(overdueQuery(page)).toEqual(query);
  });

  it.each([
    [1, '1 hari'],
    [30, '30 hari'],
  ])('%i days late reads "%s"', (days, text) => {
    expect(daysLateText(days)).toBe(text);
  });
});
