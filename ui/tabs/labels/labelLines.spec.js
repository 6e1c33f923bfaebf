import { describe, expect, it } from 'vitest';
import { copiesShown, labelFromBook, numberText } from './labelLines.js';

const book = {
  id: 1,
  title: 'Laskar Pelangi',
  author: 'Andrea Hirata',
  ownDdcCode: '813',
  callNumber: '813 HIR l',
  barcode: 'BK-00001',
  isbn: '',
};

describe('labelFromBook fills the label the way the spine is written', () => {
  it.each([
    ['a full record', {}, { ddcLine: '813', authorLine: 'HIR', titleLine: 'l', barcodeLine: '*813 HIR l*' }],
    [
      'no class number: first word of the call number',
      { ownDdcCode: '' },
      { ddcLine: '813', barcodeLine: '*813 HIR l*' },
    ],
    [
      'no class number, call number of one word',
      { ownDdcCode: '', callNumber: '297.1' },
      { ddcLine: '297.1', barcodeLine: '*297.1*' },
    ],
    ['call number starting with a blank gives "800"', { ownDdcCode: '', callNumber: ' 813 HIR' }, { ddcLine: '800' }],
    [
      'neither class number nor call number',
      { ownDdcCode: '', callNumber: '' },
      { ddcLine: '800', barcodeLine: '*BK-00001*' },
    ],
    ['neither call number nor barcode', { callNumber: '', barcode: '' }, { barcodeLine: '*BK-0001*' }],
    [
      'the call number wins over the barcode',
      { callNumber: '320 LES c', barcode: 'BK-9' },
      { barcodeLine: '*320 LES c*' },
    ],
    ['one-word author of two letters', { author: 'Oz' }, { authorLine: 'OZ' }],
    ['blanks around the author', { author: '  Pramoedya Ananta Toer  ' }, { authorLine: 'TOE' }],
    ['author of blanks only', { author: '   ' }, { authorLine: 'PEN' }],
    ['no author', { author: '' }, { authorLine: 'PEN' }],
    ['empty author', { author: '' }, { authorLine: 'PEN' }],
    ['two blanks between the words', { author: 'Tere  Liye' }, { authorLine: 'LIY' }],
    ['lower-case author', { author: 'andrea hirata' }, { authorLine: 'HIR' }],
    ['title in capitals', { title: 'Bumi Manusia' }, { titleLine: 'b', labelTitle: 'Bumi Manusia' }],
    ['no title', { title: '' }, { titleLine: 'b', labelTitle: '' }],
    ['empty title', { title: '' }, { titleLine: 'b' }],
  ])('%s', (_, overrides, expected) => {
    expect(labelFromBook({ ...book, ...overrides })).toMatchObject(expected);
  });

  it('takes the ISBN as it is written, empty when there is none', () => {
    expect(labelFromBook({ ...book, isbn: '978-602-03-1258-3' }).isbnLine).toBe('978-602-03-1258-3');
    expect(labelFromBook(book).isbnLine).toBe('');
  });

  it('keeps hostile text as text', () => {
    const hostile = '<img src=x onerror=alert(1)>';
    expect(labelFromBook({ title: hostile, author: hostile, callNumber: hostile })).toEqual({
      labelTitle: hostile,
      ddcLine: '<img',
      authorLine: 'ONE',
      titleLine: '<',
      barcodeLine: `*${hostile}*`,
      isbnLine: '',
    });
  });
});

describe('numberText: the text between the framing asterisks', () => {
  it.each([
    ['*813 HIR l*', '813 HIR l'],
    ['813 HIR l', '813 HIR l'],
    ['*BK-0001', 'BK-0001'],
    ['**A**', '*A*'],
    ['**', ''],
    ['', ''],
  ])('%j -> %j', (line, expected) => {
    expect(numberText(line)).toBe(expected);
  });
});

describe('copiesShown: labels in the preview for the copy-count value', () => {
  it.each([
    [2, 2],
    [1, 1],
    [6, 6],
    [50, 50],
    [51, 50],
    [1000, 50],
    [2.9, 2],
    ['3', 3],
    [0, 0],
    [0.5, 0],
    ['', 0],
    [null, 0],
    [undefined, 0],
    [-4, 0],
    [-0.5, 0],
    [Number.NaN, 0],
    ['abc', 0],
    [Infinity, 0],
  ])('%j -> %i', (value, expected) => {
    expect(copiesShown(value)).toBe(expected);
  });
});
