import { describe, expect, it } from 'vitest';
import { divisionsByClass, mainClasses } from './ddcTable.js';
import { visibleDivisions } from './divisionFilter.js';

const codes = (classCode, filter) => visibleDivisions(divisionsByClass[classCode], filter).map((entry) => entry.code);

describe('the reference table', () => {
  it('has the ten main classes in order and 41 entries', () => {
    expect(mainClasses.map((entry) => entry.code)).toEqual([
      '000',
      '100',
      '200',
      '300',
      '400',
      '500',
      '600',
      '700',
      '800',
      '900',
    ]);
    expect(Object.values(divisionsByClass).flat()).toHaveLength(41);
  });

  it.each([
    ['000', ['001', '004', '005', '020', '030', '070']],
    ['200', ['297', '297.1', '297.2', '230', '294']],
    ['400', ['410', '499.221', '420', '492.7']],
  ])('class %s lists its entries in reading order', (classCode, expected) => {
    expect(codes(classCode, '')).toEqual(expected);
  });
});

describe('visibleDivisions', () => {
  it.each([
    ['an empty filter shows the whole class', '000', '', ['001', '004', '005', '020', '030', '070']],
    ['a filter of blanks shows the whole class', '500', '   ', ['510', '530', '540', '570']],
    ['a code prefix finds the sections', '200', '297', ['297', '297.1', '297.2']],
    ['capitals match through name and keywords', '200', 'ISLAM', ['297']],
    ['a trailing blank is part of the filter', '200', 'islam ', []],
    ['a leading blank is part of the filter', '200', ' islam', ['297']],
    ['a code inside a longer code', '400', '499', ['499.221']],
    ['the decimal point is plain text', '400', '.', ['499.221', '492.7']],
    ['keywords alone find an entry', '500', 'kalkulus', ['510']],
    ['another class is not searched', '000', 'Fisika', []],
    ['a playwright among the keywords', '800', 'shakespeare', ['820']],
    ['a class without a list has none', '950', '', []],
  ])('%s', (_, classCode, filter, expected) => {
    expect(codes(classCode, filter)).toEqual(expected);
  });

  it('an entry without a description is matched by code and name only', () => {
    const list = [{ code: '111', name: 'Tanpa Keterangan' }];
    expect(visibleDivisions(list, 'keterangan')).toEqual(list);
    expect(visibleDivisions(list, 'x')).toEqual([]);
  });
});
