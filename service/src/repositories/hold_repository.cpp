/*
 * Keeps the queue of members waiting for a title and moves each hold through its states. A hold
 * starts as queued, becomes ready when a copy is set aside for it until a given day, and is then
 * closed; a ready hold can also go back to the queue. Queue order is id order, so a hold keeps its
 * place through these changes. The functions that change state do single updates without checking
 * that the step makes sense, so choosing the next hold and grouping the steps in a transaction is
 * up to the caller.
 */
#include "repositories/hold_repository.hpp"

#include "storage/prepared_statement.hpp"

#include "model/calendar.hpp"

namespace kawira::db {
namespace {

// A hold with its title, its member and, while it is ready, the copy it keeps;
// a queued hold's position counts the queued holds joined before it.
constexpr const char* kHoldSelect =
    "SELECT h.id, h.title_id, t.title, h.member_id, m.name, m.member_type, "
    "CASE m.member_type WHEN 'student' THEN m.class_name ELSE m.job_title END, h.state, h.queued_at, c.barcode, "
    "h.ready_until, CASE h.state WHEN 'queued' THEN (SELECT COUNT(*) FROM holds q WHERE q.title_id = h.title_id "
    "AND q.state = 'queued' AND q.id <= h.id) ELSE 0 END, COALESCE(c.id, 0) "
    "FROM holds h JOIN titles t ON t.id = h.title_id JOIN members m ON m.id = h.member_id "
    "LEFT JOIN copies c ON h.state = 'ready' AND c.id = h.copy_id ";

std::optional<std::string> nullable_text(const SQLite::Column& column) {
    return column.isNull() ? std::nullopt : std::optional(column.getString());
}

// The indexes follow the column order of kHoldSelect, so a column inserted there shifts those
// after it here.
domain::Hold hold_from(SQLite::Statement& row) {
    domain::Hold hold;
    hold.id = row.getColumn(0).getInt64();
    hold.title_id = row.getColumn(1).getInt64();
    hold.book_title = row.getColumn(2).getString();
    hold.member_id = row.getColumn(3).getInt64();
    hold.member_name = row.getColumn(4).getString();
    hold.member_type = row.getColumn(5).getString();
    hold.member_class = row.getColumn(6).getString();
    hold.state = row.getColumn(7).getString();
    hold.queued_at = row.getColumn(8).getString();
    hold.copy_barcode = nullable_text(row.getColumn(9));
    hold.ready_until = nullable_text(row.getColumn(10));
    // The count includes the hold itself, so positions start at 1: with holds 4, 6 and 9 queued
    // for a title, hold 9 is at position 3. A hold in another state has position 0.
    hold.position = row.getColumn(11).getInt64();
    // 0 unless the hold is ready. A closed hold may still have a copy id in its row, but the join
    // matches ready holds only, so neither that id nor its barcode shows up here.
    hold.copy_id = row.getColumn(12).getInt64();
    return hold;
}

// Returns the first row alone; where several could match, the query's own order decides which.
std::optional<domain::Hold> first_hold(PreparedStatement& query) {
    if (!query.executeStep()) return std::nullopt;
    return hold_from(query);
}

std::vector<domain::Hold> all_holds(PreparedStatement& query) {
    std::vector<domain::Hold> holds;
    while (query.executeStep()) holds.push_back(hold_from(query));
    return holds;
}

// Binds NULL when there is no value, so the column does not end up holding an empty string.
void bind_optional(PreparedStatement& statement, int index, const std::optional<std::string>& value) {
    if (value) {
        statement.bind(index, *value);
    } else {
        statement.bind(index);
    }
}

}  // namespace

std::optional<domain::Hold> find_hold(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    // The state is not restricted, so closed holds are found by id as well.
    PreparedStatement query(db, std::string(kHoldSelect) + "WHERE h.school_id = ? AND h.id = ?");
    query.bind(1, school_id);
    query.bind(2, id);
    return first_hold(query);
}

std::optional<domain::Hold> find_keyed_hold(SQLite::Database& db, std::int64_t school_id,
                                            const std::string& request_key) {
    // Closed holds match too, so a repeated request finds the hold it made even after that hold
    // has ended.
    PreparedStatement query(db, std::string(kHoldSelect) + "WHERE h.school_id = ? AND h.request_key = ?");
    query.bind(1, school_id);
    query.bind(2, request_key);
    return first_hold(query);
}

// Open means queued or ready; a member whose earlier holds on the title are closed gets nullopt.
// The school is not checked here, so both ids should already be known to belong to it.
std::optional<domain::Hold> open_hold(SQLite::Database& db, std::int64_t title_id, std::int64_t member_id) {
    PreparedStatement query(
        db, std::string(kHoldSelect) + "WHERE h.title_id = ? AND h.member_id = ? AND h.state IN ('queued', 'ready')");
    query.bind(1, title_id);
    query.bind(2, member_id);
    return first_hold(query);
}

std::optional<domain::Hold> ready_hold_of_copy(SQLite::Database& db, std::int64_t copy_id) {
    PreparedStatement query(db, std::string(kHoldSelect) + "WHERE h.copy_id = ? AND h.state = 'ready'");
    query.bind(1, copy_id);
    return first_hold(query);
}

std::vector<domain::Hold> title_holds(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id) {
    // `h.state = 'queued'` is 0 for ready holds and 1 for queued ones, so ready holds come first
    // and the queue follows in order. Hold 7 ready with 4 and 5 queued gives 7, 4, 5.
    PreparedStatement query(db, std::string(kHoldSelect) +
                                    "WHERE h.school_id = ? AND h.title_id = ? AND h.state IN ('queued', 'ready') "
                                    "ORDER BY h.state = 'queued', h.id");
    query.bind(1, school_id);
    query.bind(2, title_id);
    return all_holds(query);
}

std::vector<domain::Hold> member_holds(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id) {
    // Sorted by id alone, so unlike the title's list it does not put ready holds first.
    PreparedStatement query(db, std::string(kHoldSelect) +
                                    "WHERE h.school_id = ? AND h.member_id = ? AND h.state IN ('queued', 'ready') "
                                    "ORDER BY h.id");
    query.bind(1, school_id);
    query.bind(2, member_id);
    return all_holds(query);
}

std::int64_t count_open_holds(SQLite::Database& db, std::int64_t title_id) {
    PreparedStatement query(db, "SELECT COUNT(*) FROM holds WHERE title_id = ? AND state IN ('queued', 'ready')");
    query.bind(1, title_id);
    // COUNT(*) without grouping yields exactly one row, 0 included, so the step result can be
    // ignored.
    query.executeStep();
    return query.getColumn(0).getInt64();
}

std::optional<std::int64_t> first_queued_hold(SQLite::Database& db, std::int64_t title_id) {
    PreparedStatement query(db, "SELECT id FROM holds WHERE title_id = ? AND state = 'queued' ORDER BY id LIMIT 1");
    query.bind(1, title_id);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getInt64();
}

std::vector<LapsedHold> lapsed_holds(SQLite::Database& db, std::int64_t title_id, const std::string& today) {
    // A hold is still good on its ready_until day and lapses the day after. The rows are only
    // listed; they stay ready until a caller closes them. A missing copy id is given as 0.
    PreparedStatement query(db,
                            "SELECT id, COALESCE(copy_id, 0) FROM holds WHERE title_id = ? AND state = 'ready' AND "
                            "ready_until < ? ORDER BY id");
    query.bind(1, title_id);
    query.bind(2, today);
    std::vector<LapsedHold> lapsed;
    while (query.executeStep())
        lapsed.push_back(LapsedHold{query.getColumn(0).getInt64(), query.getColumn(1).getInt64()});
    return lapsed;
}

std::int64_t lapsed_copies_free(SQLite::Database& db, std::int64_t title_id, const std::string& today) {
    // Counts the copies that lapsed holds would give back to the shelf, without changing a hold.
    // Anyone still queued makes the result 0: two lapsed holds and an empty queue give 2, while
    // the same two with one member waiting give 0.
    PreparedStatement query(db,
                            "SELECT COUNT(*) FROM holds WHERE title_id = ?1 AND state = 'ready' AND ready_until < ?2 "
                            "AND NOT EXISTS (SELECT 1 FROM holds q WHERE q.title_id = ?1 AND q.state = 'queued')");
    query.bind(1, title_id);
    query.bind(2, today);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

bool has_title_on_loan(SQLite::Database& db, std::int64_t member_id, std::int64_t title_id) {
    PreparedStatement query(db,
                            "SELECT 1 FROM loans WHERE member_id = ? AND title_id = ? AND status = 'borrowed' LIMIT 1");
    query.bind(1, member_id);
    query.bind(2, title_id);
    // The query selects a constant, so whether a row came back is the whole answer.
    return query.executeStep();
}

// The new hold joins the end of the title's queue with no copy and no deadline. The request key
// and the borrow request are optional and stored as NULL when absent. An existing open hold is not
// looked for here; open_hold answers that.
std::int64_t insert_hold(SQLite::Database& db, const NewHold& hold) {
    PreparedStatement insert(db,
                             "INSERT INTO holds (school_id, title_id, member_id, state, queued_at, request_key, "
                             "borrow_request_id) VALUES (?, ?, ?, 'queued', ?, ?, ?)");
    insert.bind(1, hold.school_id);
    insert.bind(2, hold.title_id);
    insert.bind(3, hold.member_id);
    insert.bind(4, domain::now_iso_timestamp());
    bind_optional(insert, 5, hold.request_key);
    if (hold.borrow_request_id) {
        insert.bind(6, *hold.borrow_request_id);
    } else {
        insert.bind(6);
    }
    insert.exec();
    return db.getLastInsertRowid();
}

void make_hold_ready(SQLite::Database& db, std::int64_t id, std::int64_t copy_id, const std::string& ready_until) {
    // Clearing loan_id and closed_at lets this also reopen a hold that was already fulfilled, for
    // instance one found through hold_fulfilled_by when its loan is undone. Without that, the hold
    // would be ready yet still carry its old loan and closing time.
    PreparedStatement update(db,
                             "UPDATE holds SET state = 'ready', copy_id = ?, ready_until = ?, loan_id = NULL, "
                             "closed_at = NULL WHERE id = ?");
    update.bind(1, copy_id);
    update.bind(2, ready_until);
    update.bind(3, id);
    update.exec();
}

std::optional<std::int64_t> hold_fulfilled_by(SQLite::Database& db, std::int64_t loan_id) {
    // Finds a hold that close_hold ended with the state 'fulfilled' and this loan's id; holds
    // closed without a loan have NULL there and do not match.
    PreparedStatement query(db, "SELECT id FROM holds WHERE loan_id = ? AND state = 'fulfilled'");
    query.bind(1, loan_id);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getInt64();
}

void requeue_hold_of_copy(SQLite::Database& db, std::int64_t copy_id) {
    // The id stays the same, so the hold returns to its old place ahead of members who joined
    // later. The state condition protects closed holds that still name this copy from being
    // revived.
    PreparedStatement update(
        db,
        "UPDATE holds SET state = 'queued', copy_id = NULL, ready_until = NULL WHERE copy_id = ? AND state = 'ready'");
    update.bind(1, copy_id);
    update.exec();
}

void close_hold(SQLite::Database& db, std::int64_t id, const std::string& state, std::optional<std::int64_t> loan_id) {
    // copy_id and ready_until stay in the row. Leaving the 'ready' state is enough to release the
    // copy, because a copy counts as kept only while a ready hold names it. The state is stored as
    // given, and without a loan the loan_id is set to NULL, replacing one stored earlier.
    PreparedStatement update(db, "UPDATE holds SET state = ?, loan_id = ?, closed_at = ? WHERE id = ?");
    update.bind(1, state);
    if (loan_id) {
        update.bind(2, *loan_id);
    } else {
        update.bind(2);
    }
    update.bind(3, domain::now_iso_timestamp());
    update.bind(4, id);
    update.exec();
}

}  // namespace kawira::db
