// The library's loan and fine rules as the form edits them: the six keys with their defaults,
// labels and spinner bounds, and how a record read from the service is laid over the form.

export const ruleFields = Object.freeze({
  student_loan_duration: { label: 'Durasi Peminjaman Siswa (Hari)', min: 1, step: 1, default: 7 },
  student_max_books: { label: 'Batas Maksimal Buku Siswa (Eksemplar)', min: 1, step: 1, default: 3 },
  employee_loan_duration: { label: 'Durasi Peminjaman Guru / Pegawai (Hari)', min: 1, step: 1, default: 14 },
  employee_max_books: { label: 'Batas Maksimal Buku Guru / Pegawai', min: 1, step: 1, default: 5 },
  fine_per_day: { label: 'Nominal Denda Per Hari (Rp)', min: 0, step: 500, default: 1000 },
  grace_period_days: { label: 'Masa Tenggang Bebas Denda (Hari)', min: 0, step: 1, default: 0 },
});

/** The form before the service's record has arrived. */
export function defaultRules() {
  return Object.fromEntries(Object.entries(ruleFields).map(([key, field]) => [key, field.default]));
}

/**
 * The form with `record` laid over it: keys in the record replace the form's values, keys
 * missing from it keep theirs, and keys the form does not know are kept to be sent back.
 */
export function overlayRules(form, record) {
  return { ...form, ...record };
}

/** Whether an answer of the rules' read is a record that can be laid over the form. */
export function isRulesRecord(payload) {
  return payload !== null && typeof payload === 'object' && !Array.isArray(payload);
}
