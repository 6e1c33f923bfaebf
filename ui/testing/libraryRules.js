// The six loan rules of the settings form, in the order the form shows them.
export const ruleKeys = Object.freeze([
  'student_loan_duration',
  'student_max_books',
  'employee_loan_duration',
  'employee_max_books',
  'fine_per_day',
  'grace_period_days',
]);
