import { describe, expect, it } from 'vitest';
import { ean13CheckDigit, isbnToEan13 } from './isbn.js';

describe('ean13CheckDigit', () => {
  it.each([
    ['978602001000', '7'],
    ['978030640615', '7'],
    ['978979433417', '1'],
    ['979106112456', '9'],
    ['000000000000', '0'],
  ])('%s -> %s', (twelve, digit) => {
    expect(ean13CheckDigit(twelve)).toBe(digit);
  });
});

describe('isbnToEan13', () => {
  it.each([
    ['ISBN-13 with hyphens', '978-0-306-40615-7', '9780306406157'],
    ['ISBN-13 compact', '9786020010007', '9786020010007'],
    ['ISBN-13 with blanks', ' 978 602 001 000 7 ', '9786020010007'],
    ['979 prefix', '979-10-6112-456-9', '9791061124569'],
    ['ISBN-10 converted with a new check digit', '0-306-40615-2', '9780306406157'],
    ['ISBN-10 with X as its check', '0-8044-2957-X', '9780804429573'],
    ['ISBN-10 with a lower-case x', '080442957x', '9780804429573'],
    ['ISBN-13 with a wrong check digit', '978-0-306-40615-8', null],
    ['ISBN-10 with a wrong check digit', '0-306-40615-3', null],
    ['13 digits without the book prefix', '4006381333931', null],
    ['too short', '978602', null],
    ['letters', 'ISBN-TIDAK-ADA', null],
    ['empty', '', null],
    ['missing', undefined, null],
  ])('%s', (_, isbn, expected) => {
    expect(isbnToEan13(isbn)).toBe(expected);
  });
});
