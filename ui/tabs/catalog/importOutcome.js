// What the preview says of each row beside its faults, and the import's result over all its
// batches, from the rows the page read and the service's answers.

/**
 * The note of a sound row: what the import will do with it, from the service's check of the row
 * (`checked`, its row of a check-only answer, or undefined when there was none) and from the file.
 */
export function previewNote(row, checked) {
  if (checked?.outcome === 'already_imported') return 'Sudah diimpor dari berkas ini';
  if (checked?.outcome === 'copies_added') return `ISBN sudah ada di katalog: menambah eksemplar "${checked.title}"`;
  if (row.sameIsbnAs !== null) return `ISBN sama dengan baris ${row.sameIsbnAs}: menambah eksemplar`;
  if (checked?.outcome === 'refused') return checked.reason;
  return 'Judul baru';
}

/**
 * The import's result: the service's figures over every batch, and every refused row (those the
 * page kept back with their faults, and those the service refused) in row order as { row, reason }.
 */
export function importResult(faultyRows, answers) {
  const result = { titlesAdded: 0, copiesAdded: 0, titlesWithNewCopies: 0, alreadyImported: 0, refused: [] };
  for (const row of faultyRows) result.refused.push({ row: row.row, reason: Object.values(row.faults).join('; ') });
  for (const answer of answers) {
    result.titlesAdded += answer.titlesAdded;
    result.copiesAdded += answer.copiesAdded;
    result.titlesWithNewCopies += answer.titlesWithNewCopies;
    result.alreadyImported += answer.alreadyImported;
    for (const row of answer.rows) {
      if (row.outcome === 'refused') result.refused.push({ row: row.row, reason: row.reason });
    }
  }
  result.refused.sort((a, b) => a.row - b.row);
  return result;
}

/** Whether the import wrote nothing at all. */
export const addedNothing = (result) => result.titlesAdded === 0 && result.copiesAdded === 0;
