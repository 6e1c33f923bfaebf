// The library's loan and fine rules as the form edits them: how the fields are grouped, the form
// before the service's record has arrived, and how a record is laid over the form.
import { loanRuleDefaults } from '../../lib/loanRules.js';

// The form's cards: the loan limits in two rows (pupils, then teachers and staff), the fines.
export const loanLimitRows = Object.freeze([
  Object.freeze(['student_loan_duration', 'student_max_books', 'student_max_renewals']),
  Object.freeze(['employee_loan_duration', 'employee_max_books', 'employee_max_renewals']),
]);
export const fineRuleKeys = Object.freeze(['fine_per_day', 'grace_period_days']);

/** The form before the service's record has arrived. */
export function defaultRules() {
  return { ...loanRuleDefaults };
}

/**
 * The form with `record` laid over it: keys in the record replace the form's values, keys
 * missing from it keep theirs, and keys the form does not know (the rules' `version`) are kept
 * to be sent back.
 */
export function overlayRules(form, record) {
  return { ...form, ...record };
}

/** Whether an answer of the rules' read is a record that can be laid over the form. */
export function isRulesRecord(payload) {
  return payload !== null && typeof payload === 'object' && !Array.isArray(payload);
}

/** Whether the form asks the service to refuse loans to members with late books or unpaid fines. */
export function blocksLending(form) {
  return Number(form.block_lending_when_overdue) === 1;
}

// Indonesia's three zones by the names the country uses for them.
const indonesianZones = Object.freeze({
  'Asia/Jakarta': 'WIB',
  'Asia/Pontianak': 'WIB',
  'Asia/Makassar': 'WITA',
  'Asia/Jayapura': 'WIT',
});

/** The school's time zone as shown: "Asia/Jakarta (WIB)", another zone by its IANA name alone. */
export function timeZoneLabel(timeZone) {
  const local = indonesianZones[timeZone];
  return local ? `${timeZone} (${local})` : timeZone;
}
