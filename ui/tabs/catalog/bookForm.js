// The add and edit forms of a title: the values their fields start with and the bodies sent.

const textFields = ['title', 'author', 'publisher', 'call_number', 'ddc_code'];

const trimmed = (value) => String(value ?? '').trim();

/** The problem that keeps the form open, '' when none. */
export function titleProblem(fields) {
  return trimmed(fields.title) ? '' : 'Judul buku wajib diisi';
}

// The service judges the count: a typed 0, negative or fractional number goes as typed, so
// the operator sees the service's own refusal. Only an empty field means one copy.
function copiesOf(value) {
  const text = trimmed(value);
  return text === '' ? 1 : Number(text);
}

function commonBody(fields) {
  const body = Object.fromEntries(textFields.map((name) => [name, trimmed(fields[name])]));
  body.total_copies = copiesOf(fields.total_copies);
  return body;
}

/** The body that adds a title, from the add form's field texts. */
export function addBody(fields) {
  return { ...commonBody(fields), isbn: trimmed(fields.isbn), shelf_location: trimmed(fields.shelf_location) };
}

/** The body that changes a title: ISBN and shelf place are not part of an edit. */
export function editBody(fields) {
  return commonBody(fields);
}

// Each field of the edit form with the book record's field it starts with.
const recordFieldOf = Object.freeze({
  title: 'title',
  author: 'author',
  publisher: 'publisher',
  call_number: 'callNumber',
  ddc_code: 'ownDdcCode',
});

/** What the edit form's fields hold at first for a book record: its values exactly, one copy when none. */
export function editValues(book) {
  const values = Object.fromEntries(textFields.map((name) => [name, book[recordFieldOf[name]]]));
  values.total_copies = book.totalCopies || 1;
  return values;
}
