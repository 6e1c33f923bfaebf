import { describe, expect, it } from 'vitest';
import { addedNothing, importResult, previewNote } from './importOutcome.js';

const row = (sameIsbnAs = null) => ({ row: 7, values: {}, faults: {}, sameIsbnAs });

describe('preview note', () => {
  it.each([
    ['a new title', row(), undefined, 'Judul baru'],
    ['a title the service would add', row(), { outcome: 'title_added' }, 'Judul baru'],
    [
      'an ISBN in the catalogue',
      row(),
      { outcome: 'copies_added', title: 'Laskar Pelangi' },
      'ISBN sudah ada di katalog: menambah eksemplar "Laskar Pelangi"',
    ],
    ['an ISBN of an earlier row', row(3), { outcome: 'title_added' }, 'ISBN sama dengan baris 3: menambah eksemplar'],
    ['a row imported before', row(3), { outcome: 'already_imported' }, 'Sudah diimpor dari berkas ini'],
    ['a row the service refuses', row(), { outcome: 'refused', reason: 'Judul buku kosong.' }, 'Judul buku kosong.'],
  ])('%s', (name, given, checked, note) => {
    expect(previewNote(given, checked)).toBe(note);
  });
});

describe('import result', () => {
  const answer = (titlesAdded, copiesAdded, rows = [], extra = {}) => ({
    titlesAdded,
    copiesAdded,
    titlesWithNewCopies: 0,
    alreadyImported: 0,
    refused: rows.length,
    rows,
    ...extra,
  });

  it('adds up the batches and lists every refused row in row order with its reason', () => {
    const faulty = [{ row: 9, faults: { title: 'Judul buku kosong', isbn: 'ISBN tidak valid' } }];
    const result = importResult(faulty, [
      answer(2, 5, [{ row: 12, outcome: 'refused', reason: 'Jumlah eksemplar harus 1 sampai 50.' }]),
      answer(1, 1, [{ row: 3, outcome: 'title_added' }], { titlesWithNewCopies: 1, alreadyImported: 4 }),
    ]);
    expect(result).toEqual({
      titlesAdded: 3,
      copiesAdded: 6,
      titlesWithNewCopies: 1,
      alreadyImported: 4,
      refused: [
        { row: 9, reason: 'Judul buku kosong; ISBN tidak valid' },
        { row: 12, reason: 'Jumlah eksemplar harus 1 sampai 50.' },
      ],
    });
    expect(addedNothing(result)).toBe(false);
  });

  it('says nothing was added when every row had been imported before', () => {
    expect(addedNothing(importResult([], [answer(0, 0, [], { alreadyImported: 50 })]))).toBe(true);
  });
});
