// The loans still out past their due date, as the desk lists them for the counter.

export const OVERDUE_PER_PAGE = 15;

/** The query of one page of the overdue list (the service sends the most overdue first). */
export function overdueQuery(page) {
  return { status: 'overdue', page, per_page: OVERDUE_PER_PAGE };
}

/** What a row shows of an overdue loan (a loan record, records.js); a missing text is "-". */
export function overdueRow(loan) {
  return {
    id: loan.id,
    memberName: loan.memberName || '-',
    cardCode: loan.cardCode,
    title: loan.title || '-',
    callNumber: loan.callNumber || '-',
    dueDate: loan.dueDate,
    daysLate: loan.daysLate,
    fineAccrued: loan.fineAccrued,
  };
}

/** "3 hari". */
export function daysLateText(days) {
  return `${days} hari`;
}
