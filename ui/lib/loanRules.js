// The library's loan and fine rules by their keys, with the values the workstation assumes
// until the service's own have been read. The one place on the client where they are written:
// the settings form starts with them and the desk falls back on the pupils' quota and loan days.
export const loanRuleDefaults = Object.freeze({
  student_loan_duration: 7,
  student_max_books: 3,
  employee_loan_duration: 14,
  employee_max_books: 5,
  fine_per_day: 1000,
  grace_period_days: 0,
  block_lending_when_overdue: 0,
  block_lending_fine_above: 0,
});
