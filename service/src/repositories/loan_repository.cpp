/*
 * Reads and writes loans, and the status of the copies they take, through prepared statements on
 * the caller's connection. Queries that return a domain::Loan share one column list and one row
 * mapper, which adds what the table does not hold: whether the loan is overdue, its days late and
 * the fine run up so far, measured against the caller's LoanClock. Each write is a single
 * statement that checks no lending rule, and inserting or closing a loan leaves the copy's status
 * to set_copy_status. A cancelled lending is stored as 'returned' with cancelled_at set, and both
 * the mapper and the list filter depend on that pair.
 */
#include "repositories/loan_repository.hpp"

#include "repositories/free_copy.hpp"
#include "repositories/read_page.hpp"
#include "storage/prepared_statement.hpp"

namespace kawira::db {
namespace {

// loan_from reads these columns by position, counted from 0: m.name is 6, m.nisn 17,
// carried_late_fine 25. A column put in the middle shifts all later ones, so add new ones at the
// end, before the closing space that keeps FROM apart.
constexpr const char* kLoanColumns =
    "SELECT l.id, l.title_id, l.book_title, l.call_number, l.copy_barcode, l.member_id, m.name, m.member_type, "
    "l.loan_date, l.due_date, l.return_date, l.status, l.return_condition, l.late_fine, l.extra_fine, "
    "l.fine_amount, l.fine_paid, m.nisn, m.nis, m.nip, m.nik, m.member_code, l.request_key, "
    "l.renewals, l.cancelled_at IS NOT NULL, l.carried_late_fine ";
// An inner join: a loan comes back only together with its member's row.
constexpr const char* kLoanJoin = "JOIN members m ON m.id = l.member_id ";
const std::string kLoanSelect = std::string(kLoanColumns) + "FROM loans l " + kLoanJoin;

// Keeps NULL apart from empty text, so a loan without a return date or request key gives no value
// instead of "".
std::optional<std::string> nullable_text(const SQLite::Column& column) {
    return column.isNull() ? std::nullopt : std::optional(column.getString());
}

// The open days the loan is late: up to today while it is out, up to its
// return afterwards; 0 when it was never late.
std::int64_t days_late(const std::string& due_date, const std::string& status, const SQLite::Column& return_date,
                       const domain::LoanClock& clock) {
    const auto due = domain::parse_iso_date(due_date);
    // The return date is parsed only for a returned loan; one still out is measured up to the
    // clock's today.
    const auto until =
        status == "returned" ? domain::parse_iso_date(return_date.getString()) : std::optional(clock.today);
    // A date that does not parse counts as not late instead of failing the whole row.
    if (!due || !until) return 0;
    return domain::days_late(*due, *until, clock.calendar);
}

// Expects a row selected with kLoanColumns. The clock has to be the same for all rows of one
// answer, or their lateness would be measured against different days.
domain::Loan loan_from(SQLite::Statement& row, const domain::LoanClock& clock) {
    domain::Loan loan;
    loan.id = row.getColumn(0).getInt64();
    // A loan outlives its title: title_id then keeps its default, while book_title and call_number
    // come from the loan's own columns.
    if (!row.getColumn(1).isNull()) loan.title_id = row.getColumn(1).getInt64();
    loan.book_title = row.getColumn(2).getString();
    loan.call_number = row.getColumn(3).getString();
    loan.copy_barcode = row.getColumn(4).getString();
    loan.member_id = row.getColumn(5).getInt64();
    loan.member_name = row.getColumn(6).getString();
    loan.member_card =
        domain::MemberCard{row.getColumn(7).getString(),  row.getColumn(17).getString(), row.getColumn(18).getString(),
                           row.getColumn(19).getString(), row.getColumn(20).getString(), row.getColumn(21).getString()};
    loan.loan_date = row.getColumn(8).getString();
    loan.due_date = row.getColumn(9).getString();
    loan.return_date = nullable_text(row.getColumn(10));
    loan.status = row.getColumn(11).getString();
    loan.condition = nullable_text(row.getColumn(12));
    loan.late_fine = row.getColumn(13).getInt64();
    loan.extra_fine = row.getColumn(14).getInt64();
    loan.fine_amount = row.getColumn(15).getInt64();
    loan.fine_paid = row.getColumn(16).getInt64() != 0;
    // ISO dates sort as text in date order, so a plain comparison is enough. It is strict: a loan
    // due 2024-05-10 is not overdue on that day, but is on 2024-05-11.
    loan.is_overdue = loan.status == "borrowed" && loan.due_date < clock.today_text;
    // Has to run while loan.status still holds the stored value. With "cancelled" set first,
    // days_late would miss its "returned" case and measure the undone lending up to today.
    loan.days_late = days_late(loan.due_date, loan.status, row.getColumn(10), clock);
    loan.request_key = nullable_text(row.getColumn(22));
    loan.renewals = row.getColumn(23).getInt64();
    // The fine for the present delay plus what earlier renewals carried: if late_fine gives 1500
    // and 500 was carried, 2000 has accrued. A closed loan shows 0 here, its charge being in
    // fine_amount.
    loan.fine_accrued = loan.status == "borrowed"
                            ? domain::late_fine(loan.days_late, clock.settings) + row.getColumn(25).getInt64()
                            : 0;
    // An undone lending is kept as closed, so every count of loans out passes it by.
    if (row.getColumn(24).getInt() != 0) loan.status = "cancelled";
    return loan;
}

}  // namespace

// The school is part of the condition, so the id of another school's loan gives nullopt, just like
// an unknown id.
std::optional<domain::Loan> find_loan(SQLite::Database& db, std::int64_t school_id, std::int64_t id,
                                      const domain::LoanClock& clock) {
    PreparedStatement query(db, kLoanSelect + std::string("WHERE l.school_id = ? AND l.id = ?"));
    query.bind(1, school_id);
    query.bind(2, id);
    if (!query.executeStep()) return std::nullopt;
    return loan_from(query, clock);
}

// No status is asked for, so a key still finds its loan after the return or cancellation, and a
// late repeat is recognised. A deleted title is read as 0.
std::optional<KeyedLoan> find_keyed_loan(SQLite::Database& db, std::int64_t school_id, const std::string& request_key) {
    PreparedStatement query(
        db, "SELECT id, member_id, COALESCE(title_id, 0) FROM loans WHERE school_id = ? AND request_key = ?");
    query.bind(1, school_id);
    query.bind(2, request_key);
    if (!query.executeStep()) return std::nullopt;
    return KeyedLoan{query.getColumn(0).getInt64(), query.getColumn(1).getInt64(), query.getColumn(2).getInt64()};
}

domain::LoanPage list_loans(SQLite::Database& db, std::int64_t school_id, const domain::LoanFilter& filter,
                            std::int64_t offset, std::int64_t limit, const domain::LoanClock& clock) {
    // Only the filters in use go into the statement, so SQLite can pick the
    // member, title, copy or due-date index instead of walking every loan of the school.
    const bool overdue = filter.status == "overdue";
    // Parameters have fixed numbers, so a condition can be left out without renumbering the
    // others. 5 and 6 are kept for the page's limit and offset.
    std::string where = "WHERE l.school_id = ?1 ";
    if (filter.book_id != 0) where += "AND l.title_id = ?2 ";
    if (filter.member_id != 0) where += "AND l.member_id = ?3 ";
    // "overdue" is no stored status but a loan still out with its due date past. For a stored
    // status, the cancelled_at test keeps undone lendings out of "returned".
    if (overdue) {
        where += "AND l.status = 'borrowed' AND l.due_date < ?7 ";
    } else if (!filter.status.empty()) {
        where += "AND l.status = ?4 AND l.cancelled_at IS NULL ";
    }
    if (!filter.copy_barcode.empty()) where += "AND l.copy_barcode = ?8 ";
    if (!filter.request_key.empty()) where += "AND l.request_key = ?9 ";
    // Both ends of the lending period are included: from 2024-05-01 to 2024-05-01 gives the loans
    // of that one day.
    if (!filter.lent_from.empty()) where += "AND l.loan_date >= ?10 ";
    if (!filter.lent_to.empty()) where += "AND l.loan_date <= ?11 ";
    // The class is looked up in a subquery because the count and the inner page query read loans
    // without joining members. It is the member's present class, not the one at the time of
    // lending.
    if (!filter.class_name.empty()) {
        where +=
            "AND l.member_id IN (SELECT id FROM members WHERE school_id = ?1 AND member_type = 'student' "
            "AND class_name = ?12) ";
    }
    // Must repeat the conditions above exactly: SQLite refuses a parameter number beyond the
    // statement's highest, and one left unbound is NULL, which matches no row. With no filter it
    // binds just ?1, all that the sum over days has.
    const auto bind_filter = [&](SQLite::Statement& statement) {
        statement.bind(1, school_id);
        if (filter.book_id != 0) statement.bind(2, filter.book_id);
        if (filter.member_id != 0) statement.bind(3, filter.member_id);
        if (overdue) {
            statement.bind(7, clock.today_text);
        } else if (!filter.status.empty()) {
            statement.bind(4, filter.status);
        }
        if (!filter.copy_barcode.empty()) statement.bind(8, filter.copy_barcode);
        if (!filter.request_key.empty()) statement.bind(9, filter.request_key);
        if (!filter.lent_from.empty()) statement.bind(10, filter.lent_from);
        if (!filter.lent_to.empty()) statement.bind(11, filter.lent_to);
        if (!filter.class_name.empty()) statement.bind(12, filter.class_name);
    };
    // Overdue loans: the longest overdue first; otherwise the newest first.
    const std::string order = overdue ? "ORDER BY l.due_date, l.id " : "ORDER BY l.loan_date DESC, l.id DESC ";
    // The page is counted off on the loans' ids alone (in the index), so a later page does not read
    // the loans and members it skips.
    // Every loan of the school is counted in the day it was lent on, so the whole log's size is a
    // sum over days instead of a count of every loan.
    const bool whole_log = filter.book_id == 0 && filter.member_id == 0 && filter.status.empty() &&
                           filter.copy_barcode.empty() && filter.request_key.empty() && filter.lent_from.empty() &&
                           filter.lent_to.empty() && filter.class_name.empty();
    // A new filter must also be added to whole_log, or a list narrowed by it alone would report
    // the size of the whole log. COALESCE gives 0 for a school without any counted day.
    const std::string count_sql = whole_log
                                      ? "SELECT COALESCE(SUM(loans), 0) FROM circulation_days WHERE school_id = ?1"
                                      : "SELECT COUNT(*) FROM loans l " + where;
    // The order is given twice: inside to choose the page's ids, outside because a join promises
    // no order of its own. Ending on l.id settles equal dates, so no loan moves between pages.
    // CROSS JOIN makes SQLite start from the few page ids, and the 5 matches LIMIT ?5.
    return read_page(db, count_sql,
                     std::string(kLoanColumns) + "FROM (SELECT l.id FROM loans l " + where + order +
                         "LIMIT ?5 OFFSET ?6) page CROSS JOIN loans l ON l.id = page.id " + kLoanJoin + order,
                     5, limit, offset, bind_filter, [&](SQLite::Statement& row) { return loan_from(row, clock); });
}

// Testing for 'borrowed' leaves out cancelled lendings too, as those are stored as 'returned'.
std::vector<domain::Loan> active_loans(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id,
                                       const domain::LoanClock& clock, std::int64_t limit) {
    PreparedStatement query(db, kLoanSelect + std::string("WHERE l.school_id = ?1 AND l.member_id = ?2 AND "
                                                          "l.status = 'borrowed' ORDER BY l.loan_date DESC, l.id DESC "
                                                          "LIMIT ?3"));
    query.bind(1, school_id);
    query.bind(2, member_id);
    query.bind(3, limit);
    std::vector<domain::Loan> rows;
    while (query.executeStep()) rows.push_back(loan_from(query, clock));
    return rows;
}

std::int64_t count_active_loans(SQLite::Database& db, std::int64_t member_id) {
    PreparedStatement query(db, "SELECT COUNT(*) FROM loans WHERE member_id = ? AND status = 'borrowed'");
    query.bind(1, member_id);
    // COUNT without GROUP BY yields one row even when nothing matches, so the result of the step
    // needs no check.
    query.executeStep();
    return query.getColumn(0).getInt64();
}

bool has_overdue_loan(SQLite::Database& db, std::int64_t member_id, const std::string& today) {
    PreparedStatement query(db,
                            "SELECT 1 FROM loans WHERE member_id = ? AND status = 'borrowed' AND due_date < ? LIMIT 1");
    query.bind(1, member_id);
    query.bind(2, today);
    // Whether a row came back is the answer itself; LIMIT 1 ends the search at the first overdue
    // loan.
    return query.executeStep();
}

// Reserves nothing: the copy stays free until its status is changed, so finding and lending it
// belong in one transaction.
std::optional<FreeCopy> find_free_copy(SQLite::Database& db, std::int64_t title_id) {
    // Built once, on the first call. The copies table goes by the alias c for the appended
    // kFreeCopy condition.
    static const std::string sql = std::string("SELECT c.id, c.barcode FROM copies c WHERE c.title_id = ? AND ") +
                                   kFreeCopy + " ORDER BY c.id LIMIT 1";
    PreparedStatement query(db, sql);
    query.bind(1, title_id);
    if (!query.executeStep()) return std::nullopt;
    return FreeCopy{query.getColumn(0).getInt64(), query.getColumn(1).getString()};
}

// Finds the copy whatever its status, so the caller has to look at the status before lending it.
std::optional<CopyState> find_copy(SQLite::Database& db, std::int64_t school_id, const std::string& barcode) {
    PreparedStatement query(db, "SELECT id, title_id, barcode, status FROM copies WHERE school_id = ? AND barcode = ?");
    query.bind(1, school_id);
    query.bind(2, barcode);
    if (!query.executeStep()) return std::nullopt;
    return CopyState{query.getColumn(0).getInt64(), query.getColumn(1).getInt64(), query.getColumn(2).getString(),
                     query.getColumn(3).getString()};
}

namespace {

// Both loan inserts take the loan's own columns as parameters 1 to 9, in this order.
void bind_new_loan(PreparedStatement& insert, const NewLoan& loan) {
    insert.bind(1, loan.school_id);
    insert.bind(2, loan.member_id);
    insert.bind(3, loan.title_id);
    insert.bind(4, loan.copy_id);
    insert.bind(5, loan.book_title);
    insert.bind(6, loan.call_number);
    insert.bind(7, loan.copy_barcode);
    insert.bind(8, loan.loan_date);
    insert.bind(9, loan.due_date);
}

}  // namespace

// The fine columns are not named and take the table's defaults.
std::int64_t insert_loan(SQLite::Database& db, const NewLoan& loan, const std::optional<std::string>& request_key) {
    PreparedStatement insert(db,
                             "INSERT INTO loans (school_id, member_id, title_id, copy_id, book_title, call_number, "
                             "copy_barcode, loan_date, due_date, status, created_at, request_key) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'borrowed', ?, ?)");
    bind_new_loan(insert, loan);
    insert.bind(10, domain::now_iso_timestamp());
    if (request_key) {
        insert.bind(11, *request_key);
    } else {
        // Binding without a value stores NULL, which loan_from gives back as no key.
        insert.bind(11);
    }
    insert.exec();
    // The connection's last inserted id, so it must be read before another insert runs on it.
    return db.getLastInsertRowid();
}

// Parameters are numbered because some are used more than once. With a late fine of 1500 and an
// extra fine of 5000, fine_amount is 6500 and fine_settled 6500 if paid (times 1) or 0 if not
// (times 0). created_at is made from the loan date, at 08:00:00Z.
void insert_loan_record(SQLite::Database& db, const NewLoan& loan, const std::optional<LoanClosing>& closing) {
    PreparedStatement insert(db,
                             "INSERT INTO loans (school_id, member_id, title_id, copy_id, book_title, call_number, "
                             "copy_barcode, loan_date, due_date, return_date, status, return_condition, late_fine, "
                             "extra_fine, fine_amount, fine_paid, fine_settled, created_at) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?13 + ?14, ?15, "
                             "(?13 + ?14) * ?15, ?8 || 'T08:00:00Z')");
    bind_new_loan(insert, loan);
    if (closing) {
        insert.bind(10, closing->return_date);
        insert.bind(11, "returned");
        insert.bind(12, closing->condition);
        insert.bind(13, closing->late_fine);
        insert.bind(14, closing->extra_fine);
        insert.bind(15, closing->paid ? 1 : 0);
    } else {
        // Parameters 10 and 12 stay unbound, so the return date and condition are NULL. The fines
        // and the paid mark need a real 0, since a sum or product with NULL is NULL.
        insert.bind(11, "borrowed");
        insert.bind(13, 0);
        insert.bind(14, 0);
        insert.bind(15, 0);
    }
    insert.exec();
}

// Copies of any status are included, lost or lent ones too. The first of each pair is the title's
// id, the id inside FreeCopy the copy's.
std::vector<std::pair<std::int64_t, FreeCopy>> school_copies(SQLite::Database& db, std::int64_t school_id) {
    PreparedStatement query(db, "SELECT title_id, id, barcode FROM copies WHERE school_id = ? ORDER BY id");
    query.bind(1, school_id);
    std::vector<std::pair<std::int64_t, FreeCopy>> copies;
    while (query.executeStep()) {
        copies.emplace_back(query.getColumn(0).getInt64(),
                            FreeCopy{query.getColumn(1).getInt64(), query.getColumn(2).getString()});
    }
    return copies;
}

// Takes the status as given, and an unknown copy id changes nothing without an error.
void set_copy_status(SQLite::Database& db, std::int64_t copy_id, const std::string& status) {
    PreparedStatement update(db, "UPDATE copies SET status = ? WHERE id = ?");
    update.bind(1, status);
    update.bind(2, copy_id);
    update.exec();
}

// The loan as stored, with no clock and no member joined. Unlike loan_from, it leaves the status
// of a cancelled lending at "returned" and reports the cancellation in its own flag.
std::optional<LoanState> find_loan_state(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    PreparedStatement query(
        db,
        "SELECT id, COALESCE(copy_id, 0), status, loan_date, due_date, return_request_key, member_id, renewals, "
        "renewal_request_key, created_at, cancelled_at IS NOT NULL, carried_late_fine, COALESCE(title_id, 0) FROM "
        "loans "
        "WHERE school_id = ? AND id = ?");
    query.bind(1, school_id);
    query.bind(2, id);
    if (!query.executeStep()) return std::nullopt;
    LoanState state;
    state.id = query.getColumn(0).getInt64();
    state.copy_id = query.getColumn(1).getInt64();
    state.status = query.getColumn(2).getString();
    state.loan_date = query.getColumn(3).getString();
    state.due_date = query.getColumn(4).getString();
    state.return_request_key = nullable_text(query.getColumn(5));
    state.member_id = query.getColumn(6).getInt64();
    state.renewals = query.getColumn(7).getInt64();
    state.renewal_request_key = nullable_text(query.getColumn(8));
    state.created_at = query.getColumn(9).getString();
    state.cancelled = query.getColumn(10).getInt() != 0;
    state.carried_late_fine = query.getColumn(11).getInt64();
    state.title_id = query.getColumn(12).getInt64();
    return state;
}

// Does not test that the loan is out. The count and the carried fine grow inside the statement:
// 500 already carried plus 1000 from this renewal leaves 1500.
void renew_loan(SQLite::Database& db, std::int64_t id, const LoanRenewal& renewal) {
    PreparedStatement update(db,
                             "UPDATE loans SET due_date = ?, renewals = renewals + 1, renewal_request_key = ?, "
                             "carried_late_fine = carried_late_fine + ? WHERE id = ?");
    update.bind(1, renewal.due_date);
    if (renewal.request_key) {
        update.bind(2, *renewal.request_key);
    } else {
        // Clears the key of an earlier renewal, so the row holds the latest renewal's key or none.
        update.bind(2);
    }
    update.bind(3, renewal.late_fine);
    update.bind(4, id);
    update.exec();
}

// The 'returned' status takes the loan out of every query for 'borrowed', and cancelled_at tells
// it from a real return. The copy's status is not touched.
void cancel_loan(SQLite::Database& db, std::int64_t id, const std::string& cancelled_at) {
    PreparedStatement update(db, "UPDATE loans SET status = 'returned', cancelled_at = ? WHERE id = ?");
    update.bind(1, cancelled_at);
    update.bind(2, id);
    update.exec();
}

// Stores late_fine as given and does not add carried_late_fine, so the caller's amount must
// already contain it. The four plain ? take numbers 1 to 4 from their place in the text, so a new
// one among them would collide with ?5.
void close_loan(SQLite::Database& db, std::int64_t id, const LoanClosing& closing) {
    PreparedStatement update(db,
                             "UPDATE loans SET status = 'returned', return_date = ?, return_condition = ?, "
                             "late_fine = ?, extra_fine = ?, fine_amount = ?5, fine_paid = ?6, fine_settled = ?5 * ?6, "
                             "return_request_key = ?7 WHERE id = ?8");
    update.bind(1, closing.return_date);
    update.bind(2, closing.condition);
    update.bind(3, closing.late_fine);
    update.bind(4, closing.extra_fine);
    // Summed once and used twice: as the amount and, multiplied by the 0 or 1 of parameter 6, as
    // the part settled.
    update.bind(5, closing.late_fine + closing.extra_fine);
    update.bind(6, closing.paid ? 1 : 0);
    if (closing.request_key) {
        update.bind(7, *closing.request_key);
    } else {
        update.bind(7);
    }
    update.bind(8, id);
    update.exec();
}

}  // namespace kawira::db
