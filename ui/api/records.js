// Every answer of the library service turned into the records the views use. The service names
// some fields in two ways (older and newer shapes of the same record); this is the one module
// that knows both names, so the views read each field under one name only.
//
// Where a chain below uses `||`, an empty string, 0, false or null falls through to the next
// name on purpose: the service sends "" or 0 for a field it does not fill.

import { count, isObject, text } from './fieldReaders.js';

// A figure the answer may leave out: null then, so a caller can tell "none sent" from 0.
const optionalCount = (value) => (value === undefined || value === null ? null : Number(value) || 0);

/**
 * A loan, wherever the service lists one (a member's active loans, the loan list, the overdue
 * list, the answer to a loan or a return): { id, bookId, title, callNumber, memberId, memberName,
 * memberType, cardCode, loanDate, dueDate, returnDate, status, fineAmount, daysLate,
 * fineAccrued, copyBarcode, renewals }. Texts are "" and figures 0 when the loan does not say;
 * `status` is "borrowed", "returned" or "cancelled" (a lending undone at the counter).
 */
export function loanRecord(loan) {
  return {
    id: loan.id,
    bookId: loan.book?.id ?? loan.book_id ?? null,
    title: text(loan.book?.title || loan.book_title),
    // The copy's own call number when the loan names one, else its title's.
    callNumber: text(loan.call_number || loan.book?.call_number),
    memberId: loan.member?.id ?? loan.borrower_id ?? null,
    memberName: text(loan.member?.name || loan.member_name),
    memberType: text(loan.member_type),
    cardCode: text(loan.borrower_identifier),
    loanDate: loan.loan_date ?? null,
    dueDate: loan.due_date ?? null,
    returnDate: loan.return_date ?? null,
    status: text(loan.status),
    fineAmount: count(loan.fine_amount),
    daysLate: count(loan.days_late),
    fineAccrued: count(loan.fine_accrued),
    copyBarcode: text(loan.copy_barcode),
    renewals: count(loan.renewals),
  };
}

/** The loans of a list payload; [] when the payload is no list. */
export function loanRecords(payload) {
  return Array.isArray(payload) ? payload.filter(isObject).map(loanRecord) : [];
}

/**
 * The answer to a return: { memberName, daysLate, fineAmount }, each figure null when the
 * answer does not carry it (the desk then keeps what the loan said before); null for no loan.
 */
export function returnedLoanRecord(payload) {
  if (!isObject(payload)) return null;
  return {
    memberName: text(payload.member?.name || payload.member_name),
    daysLate: optionalCount(payload.days_late),
    fineAmount: optionalCount(payload.fine_amount),
    heldFor: isObject(payload.held_for) ? holdRecord(payload.held_for) : null,
  };
}

/**
 * A member's place in a title's queue: { id, bookId, title, memberId, memberName, memberClass,
 * heldForLabel, status, position, copyBarcode, readyUntil }. `status` is "queued", "ready" (a
 * copy is kept at the counter until `readyUntil`), "fulfilled", "cancelled" or "expired";
 * `heldForLabel` is the member as the counter names them ("Budi, VII A"); `position` counts
 * from 1 while queued and is 0 otherwise.
 */
export function holdRecord(hold) {
  return {
    id: hold.id,
    bookId: hold.book_id,
    title: text(hold.book_title),
    memberId: hold.member_id,
    memberName: text(hold.member_name),
    memberClass: text(hold.member_class),
    heldForLabel: text(hold.held_for_label || hold.member_name),
    status: text(hold.status),
    position: count(hold.position),
    copyBarcode: text(hold.copy_barcode),
    readyUntil: hold.ready_until ?? null,
  };
}

/** The holds of a list; the entries that are no record are left out. */
export function holdRecords(list) {
  return Array.isArray(list) ? list.filter(isObject).map(holdRecord) : [];
}

/**
 * A member as the desk holds it, from the member object `m` of a card lookup: { id, memberType,
 * name, nisn, nis, nip, nik, className, jobTitle, avatarUrl, unpaidFinesTotal,
 * lendingBlockedReason }.
 */
export function deskMemberRecord(m, blockedReason = '') {
  return {
    id: m.id || m.borrower_id,
    memberType: m.borrower_type || m.member_type || 'student',
    name: text(m.name),
    nisn: text(m.identifier || m.nisn || m.nis),
    nis: text(m.nis || m.identifier),
    nip: text(m.nip || m.identifier),
    nik: text(m.nik),
    className: text(m.class_or_position || m.class_name || m.info),
    jobTitle: text(m.class_or_position || m.job_title || m.info),
    avatarUrl: text(m.photo_url || m.avatar_url),
    unpaidFinesTotal: count(m.unpaid_fines_total),
    // The service says beside the member why its rules refuse this member a loan now.
    lendingBlockedReason: text(blockedReason),
  };
}

/**
 * Days the school is closed, as the settings list them and a card lookup sends those still ahead:
 * { id, name, startDate, endDate }, dates as YYYY-MM-DD; a single day ends on its start.
 */
export function closedDaysRecord(closure) {
  const startDate = text(closure.start_date);
  return { id: closure.id, name: text(closure.name), startDate, endDate: text(closure.end_date) || startDate };
}

/** The school's closures of a list answer, the unreadable left out. */
export function closedDaysRecords(list) {
  return Array.isArray(list) ? list.filter((c) => isObject(c) && c.start_date).map(closedDaysRecord) : [];
}

/**
 * A card lookup's payload `data`, sent either as { member, active_loans, policy } or as the
 * member object itself (with `active_loans` and `max_quota` on it): { member, activeLoans,
 * borrowQuota, loanDays, closedDays, readyHolds }, the quota and days 0 when the answer sets none
 * (the desk has its own defaults), `closedDays` the closures a due date given today can fall on,
 * `readyHolds` the copies kept at the counter for the member (holdRecord), or null when the answer
 * names no member.
 */
export function memberAnswerRecord(data) {
  const m = data?.member || data;
  if (!isObject(m) || !(m.id || m.name)) return null;
  return {
    member: deskMemberRecord(m, data.lending_blocked_reason || m.lending_blocked_reason),
    activeLoans: loanRecords(data.active_loans || m.active_loans),
    borrowQuota: count(data.policy?.max_borrow_books || m.max_quota),
    loanDays: count(data.policy?.loan_duration_days),
    closedDays: closedDaysRecords(data.policy?.closed_days),
    readyHolds: holdRecords(data.ready_holds),
  };
}

/**
 * A title, wherever the service sends one (the catalogue, the label search, a scan at the desk):
 * { id, lendingId, title, author, publisher, yearPublished, callNumber, qrCode, barcode, isbn,
 * ddcCode, ownDdcCode, category, shelfLocation, availableCopies, totalCopies }. `lendingId` is the
 * id under which the title is lent and its loans are found; `ddcCode` is the title's class number,
 * else its main class (what the desk shows); `ownDdcCode` only the class number the title is
 * given, which the catalogue edits and the spine label prints; `category` is the title's own category, else
 * its class's name; `availableCopies` is null when the record does not say (such a title is never
 * refused as out of stock) and a number otherwise (a null count is 0); `totalCopies` is 0 when
 * the record does not say.
 */
export function bookRecord(book) {
  return {
    id: book.id,
    lendingId: book.book_id || book.id,
    title: text(book.title),
    author: text(book.author),
    publisher: text(book.publisher),
    yearPublished: text(book.year_published),
    callNumber: text(book.call_number),
    qrCode: text(book.qr_code),
    barcode: text(book.barcode),
    isbn: text(book.isbn),
    ddcCode: text(book.ddc_code || book.ddc_class),
    ownDdcCode: text(book.ddc_code),
    category: text(book.category || book.ddc_class_name),
    shelfLocation: text(book.shelf_location),
    availableCopies: 'available_copies' in book ? Number(book.available_copies ?? 0) : null,
    totalCopies: count(book.total_copies),
  };
}

/** The titles of a list; the entries that are no record are left out. */
export function bookRecords(list) {
  return Array.isArray(list) ? list.filter(isObject).map(bookRecord) : [];
}

/** A title an answer sends back (after an add or a change), or null when it sends none. */
export function bookAnswerRecord(payload) {
  return isObject(payload) ? bookRecord(payload) : null;
}

/** A copy where a lookup or the copies view names it: { barcode, status, borrowerName, borrowerClass, dueDate }. */
function heldCopyRecord(copy) {
  return {
    barcode: text(copy.barcode),
    status: text(copy.status),
    borrowerName: text(copy.borrower_name),
    borrowerClass: text(copy.borrower_class),
    dueDate: copy.due_date ?? null,
  };
}

/** A copy that cannot be lent, as a book lookup names it: a copy that is not on the shelf, else null. */
function unavailableCopyRecord(copy) {
  if (!isObject(copy) || !copy.status || copy.status === 'available') return null;
  return heldCopyRecord(copy);
}

/** One loan of a copy's history: { id, memberName, memberClass, loanDate, dueDate, returnDate, status, condition }. */
function copyLoanRecord(loan) {
  return {
    id: loan.id,
    memberName: text(loan.member_name),
    memberClass: text(loan.member_class),
    loanDate: loan.loan_date ?? null,
    dueDate: loan.due_date ?? null,
    returnDate: loan.return_date ?? null,
    status: text(loan.status),
    condition: text(loan.condition),
  };
}

/**
 * A copy as the copies view shows it: { id, barcode, status, borrowerName, borrowerClass,
 * dueDate, keptFor, loans }, `loans` its history newest first, `keptFor` the hold (holdRecord) of
 * the member a copy on the shelf is kept for at the counter, else null.
 */
export function copyRecord(copy) {
  return {
    id: copy.id,
    ...heldCopyRecord(copy),
    keptFor: isObject(copy.kept_for) ? holdRecord(copy.kept_for) : null,
    loans: Array.isArray(copy.loans) ? copy.loans.filter(isObject).map(copyLoanRecord) : [],
  };
}

/** The copies of a list; the entries that are no record are left out. */
export function copyRecords(list) {
  return Array.isArray(list) ? list.filter(isObject).map(copyRecord) : [];
}

/** The answer to marking a copy: { copy, charge }, `charge` what its borrower was charged now. */
export function copyStatusRecord(data) {
  return { copy: isObject(data?.copy) ? copyRecord(data.copy) : null, charge: count(data?.charge) };
}

/**
 * A book lookup's payload `data`: { book, candidates, copyBarcode, unavailableCopy, holders,
 * holdsWaiting }.
 * - `candidates`: the titles a code matched when it matched several (the operator picks one),
 *   else null; `book` is then null, so nothing is lent on a guess;
 * - `book`: the title the code named (`data.book`, else `data` itself), else null;
 * - `copyBarcode`: the copy the code named, '' when it named only a title;
 * - `unavailableCopy`: that copy when it is not on the shelf, else null;
 * - `holders`: when no copy of the title is on the shelf, who has each copy, nearest due first;
 * - `holdsWaiting`: how many members hold the title (queued, or with a copy kept for them).
 */
export function bookScanRecord(data) {
  const candidates =
    Array.isArray(data?.candidates) && data.candidates.length > 0
      ? data.candidates.filter(isObject).map(bookRecord)
      : null;
  const book = data?.book || data;
  return {
    candidates,
    book: !candidates && isObject(book) ? bookRecord(book) : null,
    // The service sends the copy beside the title and, in its older shape, on the title.
    copyBarcode: text(data?.copy_barcode || data?.book?.copy_barcode),
    unavailableCopy: unavailableCopyRecord(data?.copy),
    holders: Array.isArray(data?.holders) ? data.holders.filter(isObject).map(heldCopyRecord) : [],
    holdsWaiting: count(data?.holds_waiting),
  };
}

/**
 * A borrow request of the queue: { id, createdAt, requesterName, requesterType, titleId, title,
 * callNumber, notes, status, cardCode }. `cardCode` is the code under which the desk identifies
 * the requester ("" when the request has none).
 */
export function requestRecord(request) {
  return {
    id: request.id,
    createdAt: request.created_at ?? null,
    requesterName: text(request.borrower_name || request.member_name),
    requesterType: text(request.borrower_type),
    titleId: request.book?.id ?? request.book_id ?? null,
    title: text(request.book?.title || request.book_title),
    callNumber: text(request.book?.call_number),
    notes: text(request.notes),
    status: text(request.status),
    cardCode: text(request.borrower_identifier || request.member_identifier || request.nisn || request.nip),
  };
}

/**
 * A member of the directory: { id, name, email, identity, memberCode, group, activeLoans,
 * unpaidFines }. `identity` is the first number the member has (NISN, NIS, NIP, NIK; "" when
 * none), the code the desk identifies the member by; `memberCode` the library's own code, else
 * "MBR-" and the id; `group` the class, job title or position ("" when none).
 */
export function directoryMemberRecord(member) {
  return {
    id: member.id,
    name: text(member.name),
    email: text(member.email),
    identity: text(member.nisn || member.nis || member.nip || member.nik),
    memberCode: text(member.member_code) || `MBR-${member.id}`,
    group: text(member.class_name || member.job_title || member.position),
    activeLoans: count(member.active_loans_count),
    unpaidFines: count(member.unpaid_fines_total),
  };
}

/**
 * A group member cards are printed for: { memberType, name, memberCount }, `name` the class
 * (pupils) or position (staff), "" for the members without one.
 */
export function memberGroupRecord(group) {
  return {
    memberType: group.member_type === 'employee' ? 'employee' : 'student',
    name: text(group.name),
    memberCount: count(group.member_count),
  };
}

/**
 * A member as a printed card shows it: { id, memberType, name, group, cardCode, cardNumber,
 * nisn, nis, nip, nik, memberCode, photoUrl }. `cardCode` is the code the desk identifies the member by (the
 * barcode and QR code), `cardNumber` the member's own number ("" when none).
 */
export function memberCardRecord(card) {
  return {
    id: card.id,
    memberType: card.member_type === 'employee' ? 'employee' : 'student',
    name: text(card.name),
    group: text(card.group),
    cardCode: text(card.card_code),
    cardNumber: text(card.card_number),
    nisn: text(card.nisn),
    nis: text(card.nis),
    nip: text(card.nip),
    nik: text(card.nik),
    memberCode: text(card.member_code),
    photoUrl: text(card.photo_url),
  };
}

// Each figure of the dashboard with the field it is read from first and the one it falls back
// to when the first is missing or zero.
const figureSources = Object.freeze({
  totalBooks: ['total_books', 'total_titles'],
  totalCopies: ['total_copies', 'total_exemplars'],
  activeLoans: ['active_loans', 'borrowed_count'],
  overdueLoans: ['overdue_loans', 'overdue_count'],
  totalFines: ['total_fines_collected', 'total_fines'],
});

/** The five figures of the report before anything has been read, each 0. */
export function emptyFigures() {
  return Object.fromEntries(Object.keys(figureSources).map((figure) => [figure, 0]));
}

/**
 * The dashboard's payload: { figures, frameFigures, dailyCirculation, loansByDdc }, or null when
 * the answer holds no record.
 * - `figures`: the report's five figures (first field, else second field, else 0);
 * - `frameFigures`: { overdue, unpaidFines } for the ribbon and the status bar; a record without
 *   an unpaid total gives its fines figure instead;
 * - the two series as sent (null when the answer carries none).
 */
export function dashboardRecord(record) {
  if (!isObject(record)) return null;
  const figures = Object.fromEntries(
    Object.entries(figureSources).map(([figure, [first, second]]) => [figure, record[first] || record[second] || 0]),
  );
  const unpaid = record.unpaid_fines_total;
  return {
    figures,
    frameFigures: {
      overdue: count(figures.overdueLoans),
      unpaidFines: Number.isFinite(unpaid) ? unpaid : count(figures.totalFines),
    },
    dailyCirculation: Array.isArray(record.daily_circulation) ? record.daily_circulation : null,
    loansByDdc: Array.isArray(record.loans_by_ddc) ? record.loans_by_ddc : null,
  };
}

/** The answer to a fine payment: { payment, unpaidFinesTotal } (the total still unpaid after it). */
export function finePaymentRecord(payload) {
  return { payment: payload?.payment ?? null, unpaidFinesTotal: count(payload?.unpaid_fines_total) };
}

/**
 * The operator an answer or a kept session names: { name, roles }; `name` is "" when the record
 * has no text for it, `roles` the list as sent ([] when the record has no list). Null for no record.
 */
export function operatorRecord(user) {
  if (!isObject(user)) return null;
  return {
    name: typeof user.name === 'string' ? user.name : '',
    roles: Array.isArray(user.roles) ? [...user.roles] : [],
  };
}

/** The school an operator is signed in to: { id, schoolName } (id null when unsent), or null for no record. */
export function schoolRecord(school) {
  if (!isObject(school)) return null;
  return { id: school.id ?? null, schoolName: text(school.school_name) };
}

/**
 * The answer to a sign-in: { token, user, school, sent }. `token` is "" unless the answer sends
 * a text; `user` and `school` are the operator and school records (null when the answer has
 * none); `sent` holds the operator and school as the service sent them, which is what the
 * workstation keeps across restarts and reads again with the readers above.
 */
export function signInRecord(payload) {
  const answer = isObject(payload) ? payload : {};
  const school = isObject(answer.school) ? answer.school : null;
  return {
    token: typeof answer.token === 'string' ? answer.token : '',
    user: operatorRecord(answer.user),
    school: schoolRecord(school),
    sent: { user: isObject(answer.user) ? answer.user : null, school },
  };
}

/** The answer to a school's verification: { schoolId, schoolName } (id null when unsent), or null for no record. */
export function verifiedSchoolRecord(payload) {
  if (!isObject(payload)) return null;
  return { schoolId: payload.school_id ?? null, schoolName: text(payload.school_name) };
}

/**
 * One batch of a catalogue import as the service answered it: { titlesAdded, copiesAdded,
 * titlesWithNewCopies, alreadyImported, refused, rows }, each row { row, outcome, bookId,
 * title, copies, reason } with `outcome` one of title_added, copies_added, already_imported,
 * refused. All figures 0 and no rows when the answer does not say.
 */
export function bookImportRecord(payload) {
  const data = isObject(payload) ? payload : {};
  return {
    titlesAdded: count(data.titles_added),
    copiesAdded: count(data.copies_added),
    titlesWithNewCopies: count(data.titles_with_new_copies),
    alreadyImported: count(data.already_imported),
    refused: count(data.refused),
    rows: (Array.isArray(data.rows) ? data.rows : []).filter(isObject).map((row) => ({
      row: count(row.row),
      outcome: text(row.outcome),
      bookId: row.book_id ?? null,
      title: text(row.title),
      copies: count(row.copies),
      reason: text(row.reason),
    })),
  };
}

/**
 * A report of a period: { firstDay, lastDay, className, figures, dailyCirculation, loansByDdc },
 * or null when the answer holds no record. `figures`: { loans, returned, stillOut, overdue,
 * finesCharged } of the loans lent in the period, each 0 when not sent; the two series as sent
 * (null when the answer carries none), in the dashboard's shape so the same charts draw them.
 */
export function periodReportRecord(record) {
  if (!isObject(record)) return null;
  return {
    firstDay: text(record.first_day),
    lastDay: text(record.last_day),
    className: text(record.class_name),
    figures: {
      loans: count(record.loans),
      returned: count(record.returned_loans),
      stillOut: count(record.still_out),
      overdue: count(record.overdue_loans),
      finesCharged: count(record.fines_charged),
    },
    dailyCirculation: Array.isArray(record.daily_circulation) ? record.daily_circulation : null,
    loansByDdc: Array.isArray(record.loans_by_ddc) ? record.loans_by_ddc : null,
  };
}
