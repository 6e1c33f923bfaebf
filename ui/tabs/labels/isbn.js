// ISBNs as the 13 digits an EAN-13 symbol carries (the "Bookland" form). An ISBN-10 becomes
// 978 + its first nine digits + a new EAN check digit; anything that is not a valid ISBN gives null.

/** The EAN-13 check digit of the first twelve digits (weights 1, 3, 1, 3...). */
export function ean13CheckDigit(twelveDigits) {
  let sum = 0;
  for (let i = 0; i < 12; i += 1) sum += Number(twelveDigits[i]) * (i % 2 === 0 ? 1 : 3);
  return String((10 - (sum % 10)) % 10);
}

function isbn10Valid(digits) {
  let sum = 0;
  for (let i = 0; i < 10; i += 1) {
    const value = digits[i] === 'X' ? 10 : Number(digits[i]);
    sum += value * (10 - i);
  }
  return sum % 11 === 0;
}

/**
 * The EAN-13 digits of `isbn` (blanks and hyphens ignored), or null when it is neither a valid
 * ISBN-13 (978/979 prefix, right check digit) nor a valid ISBN-10.
 */
export function isbnToEan13(isbn) {
  const compact = String(isbn ?? '')
    .replace(/[\s-]/g, '')
    .toUpperCase();
  if (/^97[89]\d{10}$/.test(compact)) {
    return ean13CheckDigit(compact) === compact[12] ? compact : null;
  }
  if (/^\d{9}[\dX]$/.test(compact) && isbn10Valid(compact)) {
    const twelve = `978${compact.slice(0, 9)}`;
    return twelve + ean13CheckDigit(twelve);
  }
  return null;
}
