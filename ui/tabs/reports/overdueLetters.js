// The overdue letters of a class: one letter per pupil with every book the pupil has out past
// its due date, and the class's summary for the homeroom teacher. Built from loanRecord rows.

/**
 * The letters, by the pupil's name: { memberId, memberName, loans, totalFine }, each pupil's
 * loans the longest overdue first; `totalFine` the fines the loans have run up so far.
 */
export function lettersByPupil(loans) {
  const letters = new Map();
  for (const loan of loans) {
    const key = loan.memberId ?? loan.memberName;
    if (!letters.has(key)) letters.set(key, { memberId: loan.memberId, memberName: loan.memberName, loans: [] });
    letters.get(key).loans.push(loan);
  }
  return [...letters.values()]
    .map((letter) => ({
      ...letter,
      loans: [...letter.loans].sort((a, b) => String(a.dueDate).localeCompare(String(b.dueDate))),
      totalFine: letter.loans.reduce((sum, loan) => sum + loan.fineAccrued, 0),
    }))
    .sort((a, b) => a.memberName.localeCompare(b.memberName, 'id'));
}

/** The summary's totals over the letters: { pupils, books, fines }. */
export function classTotals(letters) {
  return {
    pupils: letters.length,
    books: letters.reduce((sum, letter) => sum + letter.loans.length, 0),
    fines: letters.reduce((sum, letter) => sum + letter.totalFine, 0),
  };
}
