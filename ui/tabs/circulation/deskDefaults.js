// What the desk assumes while the service's policy names no quota or loan duration: a pupil's.
import { loanRuleDefaults } from '../../lib/loanRules.js';

export const deskDefaults = Object.freeze({
  borrowQuota: loanRuleDefaults.student_max_books,
  loanDays: loanRuleDefaults.student_loan_duration,
});
