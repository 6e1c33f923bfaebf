// The library's loan and fine rules as the workstation knows them before the service's own have
// been read: each key's label, default and range, from the one file the service reads too. The
// settings form starts with the defaults and takes its labels and spinners from here; the desk
// falls back on the pupils' quota and loan days.
import loanRuleFile from '../../config/loan-rules.json';

/** Each rule's `label`, `default`, `min`, `max` and `step`, by its key, in the file's order. */
export const loanRules = Object.freeze(
  Object.fromEntries(loanRuleFile.rules.map(({ key, ...rule }) => [key, Object.freeze(rule)])),
);

/** Each rule's default value by its key. */
export const loanRuleDefaults = Object.freeze(
  Object.fromEntries(Object.entries(loanRules).map(([key, rule]) => [key, rule.default])),
);
