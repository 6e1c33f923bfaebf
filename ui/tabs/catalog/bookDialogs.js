// The catalogue's form, question and import-result dialogs. Field values are put in by the dialog module
// through the DOM, never into the markup, so a stored title with quotes or tags stays a value.
import { askForm, confirmDelete, safeHtml, showDialog, dialogColours } from '../../lib/dialogs.js';
import { addedNothing } from './importOutcome.js';
import { editValues, titleProblem } from './bookForm.js';

const labelClass = 'mb-1 block font-semibold text-slate-700';
const inputClass =
  'w-full rounded-md border border-slate-300 px-2 py-1.5 text-sm text-slate-800 outline-none focus:border-indigo-500 focus:ring-2 focus:ring-indigo-200';

function field(label, name, { placeholder = '', mono = false, number = false } = {}) {
  const type = number ? 'number' : 'text';
  const extra = number ? safeHtml` min="1" step="1"` : safeHtml``;
  return safeHtml`<label class="block">
    <span class="${labelClass}">${label}</span>
    <input type="${type}" name="${name}" placeholder="${placeholder}"${extra} class="${inputClass}${mono ? ' font-mono' : ''}" />
  </label>`;
}

const row = (columns, fields) => safeHtml`<div class="grid gap-3 ${columns}">${fields}</div>`;
const form = (rows) => safeHtml`<div class="book-form space-y-3 text-left text-xs">${rows}</div>`;

const addForm = form([
  row('grid-cols-1', [field('Judul Buku *', 'title', { placeholder: 'Judul lengkap buku...' })]),
  row('grid-cols-2', [
    field('Pengarang / Penulis', 'author', { placeholder: 'Nama penulis...' }),
    field('Penerbit', 'publisher', { placeholder: 'Nama penerbit...' }),
  ]),
  row('grid-cols-3', [
    field('Nomor Panggil (Call No)', 'call_number', { placeholder: '813.01 DEW s', mono: true }),
    field('Klasifikasi DDC', 'ddc_code', { placeholder: '813', mono: true }),
    field('Total Eksemplar', 'total_copies', { mono: true, number: true }),
  ]),
  row('grid-cols-2', [
    field('Nomor ISBN', 'isbn', { placeholder: '978-...', mono: true }),
    field('Lokasi Rak', 'shelf_location', { placeholder: 'Rak A-01' }),
  ]),
]);

const editForm = form([
  row('grid-cols-1', [field('Judul Buku *', 'title')]),
  row('grid-cols-2', [field('Pengarang', 'author'), field('Penerbit', 'publisher')]),
  row('grid-cols-3', [
    field('Nomor Panggil', 'call_number', { mono: true }),
    field('Klasifikasi DDC', 'ddc_code', { mono: true }),
    field('Total Eksemplar', 'total_copies', { mono: true, number: true }),
  ]),
]);

/** The add form; resolves to its field texts, or null when cancelled. */
export function askNewBook() {
  return askForm({
    title: 'Tambah Judul Buku Baru',
    html: addForm,
    width: 580,
    values: { total_copies: 1 },
    check: titleProblem,
    confirmButtonText: 'Simpan Buku',
  });
}

/** The edit form filled with `book`; resolves to its field texts, or null when cancelled. */
export function askBookChanges(book) {
  return askForm({
    title: 'Edit Data Buku',
    html: editForm,
    width: 580,
    values: editValues(book),
    check: titleProblem,
    confirmButtonText: 'Perbarui Data',
  });
}

/** Asks before deleting `book` with all its copies; resolves true when confirmed. */
export function confirmBookDeletion(book) {
  return confirmDelete({
    title: 'Hapus Koleksi Buku?',
    html: safeHtml`Apakah Anda yakin ingin menghapus "${book.title ?? ''}" beserta seluruh eksemplarnya?`,
  });
}

const refusedList = (refused) =>
  safeHtml`<p class="mt-3 font-semibold text-red-600">${refused.length} baris ditolak:</p>
    <ul class="import-refused mt-1 max-h-48 overflow-auto text-left text-xs text-red-600">${refused.map(
      ({ row, reason }) => safeHtml`<li>Baris ${row}: ${reason}</li>`,
    )}</ul>`;

/** The end of an import: titles and copies added, rows passed over, and every refused row with why. */
export function showImportResult(result) {
  const nothing = addedNothing(result);
  const lines = nothing
    ? safeHtml`<p>Tidak ada judul maupun eksemplar baru yang ditambahkan.${
        result.alreadyImported
          ? safeHtml` ${result.alreadyImported} baris berkas ini sudah diimpor sebelumnya. Centang "Impor ulang" di pratinjau untuk mengimpornya lagi.`
          : ''
      }</p>`
    : safeHtml`<p><b class="titles-added">${result.titlesAdded}</b> judul baru dan <b class="copies-added">${result.copiesAdded}</b> eksemplar ditambahkan ke katalog.</p>${
        result.titlesWithNewCopies
          ? safeHtml`<p>${result.titlesWithNewCopies} judul yang sudah ada mendapat eksemplar tambahan.</p>`
          : ''
      }${
        result.alreadyImported
          ? safeHtml`<p>${result.alreadyImported} baris sudah diimpor sebelumnya dan dilewati.</p>`
          : ''
      }`;
  return showDialog({
    icon: nothing ? 'info' : result.refused.length ? 'warning' : 'success',
    title: nothing ? 'Tidak Ada Buku Baru' : 'Impor Selesai',
    html: safeHtml`<div class="import-result text-sm">${lines}${result.refused.length ? refusedList(result.refused) : ''}</div>`,
    width: 560,
    confirmButtonColor: dialogColours.primary,
  });
}

/**
 * "Pesan Buku": the card code of the member who wants `book`, none of whose copies is on the
 * shelf. Resolves to the code as typed (trimmed), or null when cancelled or left empty.
 */
export async function askHoldCardCode(book) {
  const result = await showDialog({
    title: 'Pesan Buku',
    html: safeHtml`<p class="text-sm">Buku <b>${book.title}</b> sedang tidak ada di rak. Pindai kartu anggota yang memesan:</p>`,
    input: 'text',
    inputLabel: 'Kode Kartu Anggota (NISN / NIP)',
    inputPlaceholder: 'Pindai barcode kartu anggota...',
    showCancelButton: true,
    confirmButtonText: 'Ya, Pesan',
    cancelButtonText: 'Batal',
    confirmButtonColor: dialogColours.primary,
  });
  const code = result.isConfirmed ? String(result.value ?? '').trim() : '';
  return code || null;
}
