// The loans still out past their due date, as the desk lists them for the counter.

export const OVERDUE_PER_PAGE = 15;

/** The query of one page of the overdue list (the service sends the most overdue first). */
export function overdueQuery(page) {
  return { status: 'overdue', page, per_page: OVERDUE_PER_PAGE };
}

/** What a row shows of an overdue loan; a missing text is "-", missing figures are 0. */
export function overdueRow(loan) {
  return {
    id: loan.id,
    memberName: loan.member_name || loan.member?.name || '-',
    cardCode: loan.borrower_identifier || '',
    title: loan.book?.title || loan.book_title || '-',
    callNumber: loan.call_number || loan.book?.call_number || '-',
    dueDate: loan.due_date,
    daysLate: Number(loan.days_late) || 0,
    fineAccrued: Number(loan.fine_accrued) || 0,
  };
}

/** "3 hari". */
export function daysLateText(days) {
  return `${days} hari`;
}
