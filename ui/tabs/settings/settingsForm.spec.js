import { describe, expect, it } from 'vitest';
import {
  blocksLending,
  defaultRules,
  fineRuleKeys,
  isRulesRecord,
  loanLimitRows,
  overlayRules,
  timeZoneLabel,
} from './settingsForm.js';

const defaults = {
  student_loan_duration: 7,
  student_max_books: 3,
  student_max_renewals: 1,
  employee_loan_duration: 14,
  employee_max_books: 5,
  employee_max_renewals: 1,
  fine_per_day: 1000,
  grace_period_days: 0,
  block_lending_when_overdue: 0,
  block_lending_fine_above: 0,
  lost_copy_charge: 50000,
  hold_ready_days: 3,
};

describe('rules form', () => {
  it('starts with the defaults', () => {
    expect(defaultRules()).toEqual(defaults);
  });

  it.each([
    ['only fine_per_day', { fine_per_day: 500 }, { ...defaults, fine_per_day: 500 }],
    ['an extra key is kept', { id: 9, student_max_books: 2 }, { ...defaults, student_max_books: 2, id: 9 }],
    [
      'every key',
      { ...defaults, grace_period_days: 2, employee_max_books: 10 },
      { ...defaults, grace_period_days: 2, employee_max_books: 10 },
    ],
    ['an empty record', {}, defaults],
  ])('overlay: %s', (_, record, expected) => {
    expect(overlayRules(defaultRules(), record)).toEqual(expected);
  });

  it.each([
    [{ fine_per_day: 1 }, true],
    [{}, true],
    [null, false],
    [undefined, false],
    [[], false],
    ['7', false],
  ])('isRulesRecord(%j) is %s', (payload, expected) => {
    expect(isRulesRecord(payload)).toBe(expected);
  });
});

describe('blocksLending', () => {
  it.each([
    [1, true],
    ['1', true],
    [0, false],
    ['', false],
    [undefined, false],
  ])('with the switch at %j is %s', (value, expected) => {
    expect(blocksLending({ block_lending_when_overdue: value })).toBe(expected);
  });
});

describe('timeZoneLabel', () => {
  it.each([
    ['Asia/Jakarta', 'Asia/Jakarta (WIB)'],
    ['Asia/Pontianak', 'Asia/Pontianak (WIB)'],
    ['Asia/Makassar', 'Asia/Makassar (WITA)'],
    ['Asia/Jayapura', 'Asia/Jayapura (WIT)'],
    ['Europe/Amsterdam', 'Europe/Amsterdam'],
  ])('%s reads %s', (timeZone, label) => {
    expect(timeZoneLabel(timeZone)).toBe(label);
  });
});

describe('the form cards', () => {
  it('show every number rule but the fine limit once, pupils before teachers and staff', () => {
    expect([...loanLimitRows.flat(), ...fineRuleKeys]).toEqual([
      'student_loan_duration',
      'student_max_books',
      'student_max_renewals',
      'employee_loan_duration',
      'employee_max_books',
      'employee_max_renewals',
      'fine_per_day',
      'grace_period_days',
    ]);
  });
});
