// The lines of a spine label as the label tab fills them from a book record, and the rules the
// preview applies to what the operator types.

const MAX_COPIES = 50;

const textOf = (value) => (typeof value === 'string' ? value : '');

/** Label line 1: the class number, else the first word of the call number, else "800". */
function ddcLineOf(book) {
  const ddcCode = textOf(book.ownDdcCode);
  if (ddcCode) return ddcCode;
  return textOf(book.callNumber).split(' ')[0] || '800';
}

/** Label line 2: three letters of the author's last word ("PEN" when there is none). */
function authorLineOf(book) {
  const author = textOf(book.author) || 'PENGARANG';
  const lastWord = author.trim().split(' ').at(-1) || 'PEN';
  return lastWord.slice(0, 3).toUpperCase();
}

/**
 * Every label field that choosing `book` fills: { labelTitle, ddcLine, authorLine, titleLine,
 * barcodeLine, isbnLine }. The call number goes on the number line before the barcode, so the
 * printed line matches what the spine already carries.
 */
export function labelFromBook(book) {
  const record = book ?? {};
  const title = textOf(record.title);
  const number = textOf(record.callNumber) || textOf(record.barcode) || 'BK-0001';
  return {
    labelTitle: title,
    ddcLine: ddcLineOf(record),
    authorLine: authorLineOf(record),
    titleLine: title ? title[0].toLowerCase() : 'b',
    barcodeLine: `*${number}*`,
    isbnLine: textOf(record.isbn),
  };
}

/** The text a number line stands for: without the one asterisk at each end that frames it. */
export function numberText(barcodeLine) {
  return String(barcodeLine ?? '')
    .replace(/^\*/, '')
    .replace(/\*$/, '');
}

/**
 * How many labels the preview holds for the copy-count field's value: its whole-number part,
 * at most 50; nothing for 0, an empty field, a negative value or one that is not a number.
 */
export function copiesShown(value) {
  if (value === '' || value === null || value === undefined) return 0;
  const count = Math.trunc(Number(value));
  if (!Number.isFinite(count) || count <= 0) return 0;
  return Math.min(count, MAX_COPIES);
}
