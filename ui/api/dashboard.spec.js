import { describe, expect, it } from 'vitest';
import { frameFiguresOf } from './dashboard.js';

describe('frameFiguresOf', () => {
  it.each([
    ['the unpaid total when sent', { unpaid_fines_total: 4000, total_fines_collected: 9000 }, 4000],
    ['an unpaid total of 0 is a figure', { unpaid_fines_total: 0, total_fines: 7500 }, 0],
    ['the fines figure without one', { total_fines: 7500 }, 7500],
    ['no record', undefined, 0],
  ])('unpaid fines: %s', (_, record, expected) => {
    expect(frameFiguresOf(record).unpaidFines).toBe(expected);
  });

  it.each([
    ['overdue_loans first', { overdue_loans: 3, overdue_count: 9 }, 3],
    ['overdue_count without it', { overdue_count: 9 }, 9],
    ['no record', null, 0],
  ])('overdue: %s', (_, record, expected) => {
    expect(frameFiguresOf(record).overdue).toBe(expected);
  });
});
