/*
 * Keeps stock-take sessions, their scans and the copies they marked lost in SQLite. A session is
 * inserted as open for one class or shelf, takes at most one scan per copy, and is finished by
 * storing its final counts. Until then its expected and seen counts are worked out from the copies
 * table when it is read with its counts. The copy lists share one select list and one set of
 * joins, and the row readers depend on the column order of those texts. No function here opens a
 * transaction, so a caller that needs several writes to stand or fall together must hold one.
 */
#include "repositories/stocktake_repository.hpp"

#include <SQLiteCpp/Statement.h>

#include "storage/prepared_statement.hpp"

namespace kawira::db {
namespace {

// The title column a scope is counted by; the value itself is always bound.
std::string scope_column(const domain::StocktakeScope& scope) {
    // Any kind other than "class" is counted by shelf. The result is one of two fixed texts, so it
    // can be joined into SQL, and it needs the titles table to carry the alias t in the query
    // around it.
    return scope.kind == "class" ? "t.ddc_class" : "t.shelf_location";
}

// A copy with where its title belongs and, while it is lent, its loan; the
// loan is found through its title's loans still out, which an index holds.
constexpr const char* kCopyColumns =
    "SELECT c.id, c.barcode, t.title, t.call_number, t.ddc_class, t.shelf_location, c.status, m.name, "
    "CASE m.member_type WHEN 'student' THEN m.class_name ELSE m.job_title END, l.due_date";
// The LEFT JOINs keep copies that are not lent, with null loan and member columns. The test on
// l.status leaves out loans already returned, which would otherwise repeat a copy once per past
// loan. The text expects copies as c before it and ends in a space because callers append WHERE
// directly.
constexpr const char* kCopyJoins =
    " JOIN titles t ON t.id = c.title_id "
    "LEFT JOIN loans l ON c.status = 'borrowed' AND l.title_id = c.title_id AND l.status = 'borrowed' AND "
    "l.copy_id = c.id LEFT JOIN members m ON m.id = l.member_id ";

std::optional<std::string> nullable_text(const SQLite::Column& column) {
    return column.isNull() ? std::nullopt : std::optional(column.getString());
}

// Reads kCopyColumns, then whether the copy was out of place and found, when the query has them.
domain::StocktakeCopy copy_from(SQLite::Statement& row, bool with_scan) {
    // Columns 0 to 9 are read by position in the order of kCopyColumns, so a column added or moved
    // there has to be moved here too. The last three are null for a copy that is not lent.
    domain::StocktakeCopy copy{row.getColumn(0).getInt64(),     row.getColumn(1).getString(),
                               row.getColumn(2).getString(),    row.getColumn(3).getString(),
                               row.getColumn(4).getString(),    row.getColumn(5).getString(),
                               row.getColumn(6).getString(),    nullable_text(row.getColumn(7)),
                               nullable_text(row.getColumn(8)), nullable_text(row.getColumn(9))};
    // Only the queries over stocktake_scans add columns 10 and 11, the in_scope flag and the
    // status at the scan. The others must pass false, as their rows end at column 9. A copy counts
    // as found when it was recorded as lost at the moment it was scanned.
    if (with_scan) {
        copy.out_of_place = row.getColumn(10).getInt() == 0;
        copy.found = row.getColumn(11).getString() == "lost";
    }
    return copy;
}

// Reads by position, in the order of kStocktakeColumns. Column 8 is that text's subquery and not a
// stored column.
domain::Stocktake stocktake_from(SQLite::Statement& row) {
    domain::Stocktake stocktake;
    stocktake.id = row.getColumn(0).getInt64();
    stocktake.scope = {row.getColumn(1).getString(), row.getColumn(2).getString()};
    stocktake.status = row.getColumn(3).getString();
    stocktake.started_at = row.getColumn(4).getString();
    stocktake.finished_at = nullable_text(row.getColumn(5));
    stocktake.expected_copies = row.getColumn(6).getInt64();
    stocktake.seen_copies = row.getColumn(7).getInt64();
    stocktake.scanned_copies = row.getColumn(8).getInt64();
    return stocktake;
}

// The scan total is counted at each read, for finished sessions too, and includes scans of copies
// from outside the scope. The alias s ties the subquery to the session row, and the trailing space
// lets callers append WHERE.
constexpr const char* kStocktakeColumns =
    "SELECT id, scope_kind, scope_value, status, started_at, finished_at, expected_copies, seen_copies, "
    "(SELECT COUNT(*) FROM stocktake_scans WHERE stocktake_id = s.id) FROM stocktakes s ";

// A running session's counts are taken from the copies as they stand now:
// a copy lent or returned meanwhile leaves or joins what the shelf should hold.
void count_running(SQLite::Database& db, std::int64_t school_id, domain::Stocktake& stocktake) {
    // Only available copies are expected, so a lent or lost copy is not missed from the shelf. A
    // COUNT query without GROUP BY gives one row even when nothing matches, which is why the
    // result of executeStep is not tested.
    PreparedStatement expected(db,
                               "SELECT COUNT(*) FROM titles t JOIN copies c ON c.title_id = t.id "
                               "AND c.status = 'available' WHERE t.school_id = ? AND " +
                                   scope_column(stocktake.scope) + " = ?");
    expected.bind(1, school_id);
    expected.bind(2, stocktake.scope.value);
    expected.executeStep();
    stocktake.expected_copies = expected.getColumn(0).getInt64();
    // Uses the same status test as the expected count, so both move together. With 50 copies
    // expected and 30 of them seen, lending 2 of the seen ones leaves 48 expected and 28 seen.
    PreparedStatement seen(db,
                           "SELECT COUNT(*) FROM stocktake_scans s JOIN copies c ON c.id = s.copy_id "
                           "WHERE s.stocktake_id = ? AND s.in_scope = 1 AND c.status = 'available'");
    seen.bind(1, stocktake.id);
    seen.executeStep();
    stocktake.seen_copies = seen.getColumn(0).getInt64();
}

}  // namespace

std::int64_t insert_stocktake(SQLite::Database& db, std::int64_t school_id, const NewStocktake& stocktake) {
    PreparedStatement insert(db,
                             "INSERT INTO stocktakes (school_id, scope_kind, scope_value, status, operator_id, "
                             "request_key, started_at) VALUES (?, ?, ?, 'open', ?, ?, ?)");
    insert.bind(1, school_id);
    insert.bind(2, stocktake.scope.kind);
    insert.bind(3, stocktake.scope.value);
    insert.bind(4, stocktake.operator_id);
    insert.bind(5, stocktake.request_key);
    insert.bind(6, stocktake.started_at);
    insert.exec();
    // Has to be read before anything else is inserted on this connection, since SQLite keeps only
    // the latest row id.
    return db.getLastInsertRowid();
}

// Finds the session that an earlier request with the same key created, so that a caller can tell a
// repeated request from a new one. The key is matched within the school only.
std::optional<std::int64_t> stocktake_under_key(SQLite::Database& db, std::int64_t school_id,
                                                const std::string& request_key) {
    PreparedStatement query(db, "SELECT id FROM stocktakes WHERE school_id = ? AND request_key = ?");
    query.bind(1, school_id);
    query.bind(2, request_key);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getInt64();
}

std::optional<std::int64_t> unfinished_stocktake_of(SQLite::Database& db, std::int64_t school_id,
                                                    const domain::StocktakeScope& scope) {
    // A paused session still holds its scope, so it is found here just like an open one.
    PreparedStatement query(db,
                            "SELECT id FROM stocktakes WHERE school_id = ? AND status IN ('open', 'paused') "
                            "AND scope_kind = ? AND scope_value = ? LIMIT 1");
    query.bind(1, school_id);
    query.bind(2, scope.kind);
    query.bind(3, scope.value);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getInt64();
}

std::optional<domain::Stocktake> find_stocktake_state(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    PreparedStatement query(db, std::string(kStocktakeColumns) + "WHERE school_id = ? AND id = ?");
    query.bind(1, school_id);
    query.bind(2, id);
    if (!query.executeStep()) return std::nullopt;
    return stocktake_from(query);
}

std::optional<domain::Stocktake> find_stocktake(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    auto stocktake = find_stocktake_state(db, school_id, id);
    // A finished session keeps the counts stored by close_stocktake. For the others the fresh
    // counts go into the returned object only; the row in the table is not updated.
    if (stocktake && stocktake->status != "finished") count_running(db, school_id, *stocktake);
    return stocktake;
}

std::vector<domain::Stocktake> unfinished_stocktakes(SQLite::Database& db, std::int64_t school_id) {
    std::vector<domain::Stocktake> stocktakes;
    {
        // The rows are collected first and the statement goes out of scope with this block, so
        // that count_running does not run its own queries while this one is still being stepped.
        PreparedStatement query(db, std::string(kStocktakeColumns) +
                                        "WHERE school_id = ? AND status IN ('open', 'paused') ORDER BY id DESC");
        query.bind(1, school_id);
        while (query.executeStep()) stocktakes.push_back(stocktake_from(query));
    }
    for (domain::Stocktake& stocktake : stocktakes) count_running(db, school_id, stocktake);
    return stocktakes;
}

// Changes the status alone. Finishing goes through close_stocktake, which also stores the end time
// and the counts. The id is not checked against a school, so the caller looks the session up
// first.
void set_stocktake_status(SQLite::Database& db, std::int64_t id, const std::string& status) {
    PreparedStatement update(db, "UPDATE stocktakes SET status = ? WHERE id = ?");
    update.bind(1, status);
    update.bind(2, id);
    update.exec();
}

// The counts come from the caller and have to be taken before mark_copies_missing runs, because a
// lost copy is no longer expected. With 48 expected, 45 seen and 3 then marked lost, a later count
// would give 45 expected and hide the gap.
void close_stocktake(SQLite::Database& db, std::int64_t id, const std::string& finished_at,
                     std::int64_t expected_copies, std::int64_t seen_copies) {
    PreparedStatement update(db,
                             "UPDATE stocktakes SET status = 'finished', finished_at = ?, expected_copies = ?, "
                             "seen_copies = ? WHERE id = ?");
    update.bind(1, finished_at);
    update.bind(2, expected_copies);
    update.bind(3, seen_copies);
    update.bind(4, id);
    update.exec();
}

std::int64_t scope_copy_count(SQLite::Database& db, std::int64_t school_id, const domain::StocktakeScope& scope) {
    // Unlike count_running this has no status test, so a scope whose copies are all lent still
    // counts above 0.
    PreparedStatement query(db,
                            "SELECT COUNT(*) FROM titles t JOIN copies c ON c.title_id = t.id "
                            "WHERE t.school_id = ? AND " +
                                scope_column(scope) + " = ?");
    query.bind(1, school_id);
    query.bind(2, scope.value);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

std::optional<CopyPlace> find_copy_place(SQLite::Database& db, std::int64_t school_id, const std::string& barcode) {
    PreparedStatement query(db,
                            "SELECT c.id, c.status, t.ddc_class, t.shelf_location FROM copies c "
                            "JOIN titles t ON t.id = c.title_id WHERE c.school_id = ? AND c.barcode = ?");
    query.bind(1, school_id);
    query.bind(2, barcode);
    if (!query.executeStep()) return std::nullopt;
    return CopyPlace{query.getColumn(0).getInt64(), query.getColumn(1).getString(), query.getColumn(2).getString(),
                     query.getColumn(3).getString()};
}

bool insert_scan(SQLite::Database& db, const NewScan& scan) {
    // The conflict clause rests on stocktake_id and copy_id being unique together in the table. On
    // a second scan the first row stays, with its original status and time.
    PreparedStatement insert(db,
                             "INSERT INTO stocktake_scans (stocktake_id, copy_id, status_at_scan, in_scope, "
                             "scanned_at) VALUES (?, ?, ?, ?, ?) ON CONFLICT (stocktake_id, copy_id) DO NOTHING");
    insert.bind(1, scan.stocktake_id);
    insert.bind(2, scan.copy_id);
    insert.bind(3, scan.status_at_scan);
    insert.bind(4, scan.in_scope ? 1 : 0);
    insert.bind(5, scan.scanned_at);
    // exec returns the number of rows changed: 1 for a new scan, 0 when the conflict clause
    // skipped it.
    return insert.exec() == 1;
}

std::vector<domain::StocktakeCopy> scanned_copies(SQLite::Database& db, std::int64_t stocktake_id) {
    // The two added columns must come directly after kCopyColumns, where copy_from reads them as
    // 10 and 11. The list shows each copy's present status, while found is judged by the status
    // kept with the scan.
    PreparedStatement query(db, std::string(kCopyColumns) +
                                    ", s.in_scope, s.status_at_scan FROM stocktake_scans s "
                                    "JOIN copies c ON c.id = s.copy_id" +
                                    kCopyJoins + "WHERE s.stocktake_id = ? ORDER BY s.id");
    query.bind(1, stocktake_id);
    std::vector<domain::StocktakeCopy> copies;
    while (query.executeStep()) copies.push_back(copy_from(query, true));
    return copies;
}

std::optional<domain::StocktakeCopy> scanned_copy(SQLite::Database& db, std::int64_t stocktake_id,
                                                  std::int64_t copy_id) {
    // The same columns and joins as scanned_copies, so one copy reads the same here as it does in
    // the full list.
    PreparedStatement query(db, std::string(kCopyColumns) +
                                    ", s.in_scope, s.status_at_scan FROM stocktake_scans s "
                                    "JOIN copies c ON c.id = s.copy_id" +
                                    kCopyJoins + "WHERE s.stocktake_id = ? AND s.copy_id = ?");
    query.bind(1, stocktake_id);
    query.bind(2, copy_id);
    if (!query.executeStep()) return std::nullopt;
    return copy_from(query, true);
}

std::vector<domain::StocktakeCopy> copies_not_seen(SQLite::Database& db, std::int64_t school_id,
                                                   std::int64_t stocktake_id, const domain::StocktakeScope& scope) {
    // Lent and lost copies are left out by the status test, as in the expected count of
    // count_running. The placeholders run school, scope value, session, and the binds below follow
    // that order.
    PreparedStatement query(db, std::string(kCopyColumns) + " FROM copies c" + kCopyJoins +
                                    "WHERE t.school_id = ? AND " + scope_column(scope) +
                                    " = ? AND c.status = 'available' AND NOT EXISTS (SELECT 1 FROM "
                                    "stocktake_scans s WHERE s.stocktake_id = ? AND s.copy_id = c.id) "
                                    "ORDER BY c.barcode");
    query.bind(1, school_id);
    query.bind(2, scope.value);
    query.bind(3, stocktake_id);
    std::vector<domain::StocktakeCopy> copies;
    while (query.executeStep()) copies.push_back(copy_from(query, false));
    return copies;
}

// Each copy gets a row in stocktake_missing and the status lost. Both writes belong together, so
// the caller should hold a transaction. The rows in stocktake_missing are what
// copies_marked_missing reads later. An empty list writes nothing.
void mark_copies_missing(SQLite::Database& db, std::int64_t stocktake_id, const std::vector<std::int64_t>& copy_ids) {
    PreparedStatement record(db, "INSERT INTO stocktake_missing (stocktake_id, copy_id) VALUES (?, ?)");
    PreparedStatement mark(db, "UPDATE copies SET status = 'lost' WHERE id = ?");
    for (const std::int64_t copy_id : copy_ids) {
        record.bind(1, stocktake_id);
        record.bind(2, copy_id);
        record.exec();
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so both
        // statements are reset before the next copy.
        record.reset();
        mark.bind(1, copy_id);
        mark.exec();
        mark.reset();
    }
}

std::vector<domain::StocktakeCopy> copies_marked_missing(SQLite::Database& db, std::int64_t stocktake_id) {
    // Starts from stocktake_missing and not from the lost status, so a copy whose status changed
    // afterwards is still listed, with the status it has now.
    PreparedStatement query(db, std::string(kCopyColumns) +
                                    " FROM stocktake_missing x JOIN copies c ON c.id = "
                                    "x.copy_id" +
                                    kCopyJoins + "WHERE x.stocktake_id = ? ORDER BY c.barcode");
    query.bind(1, stocktake_id);
    std::vector<domain::StocktakeCopy> copies;
    while (query.executeStep()) copies.push_back(copy_from(query, false));
    return copies;
}

std::vector<domain::StocktakeScopeChoice> class_choices(SQLite::Database& db, std::int64_t school_id) {
    // Copies are counted in a subquery per title, so a class with nothing on the shelf is still
    // offered, with 0. Two titles with 3 and 0 available copies give 3. MAX settles on one name
    // when the titles of a class carry different ones. Titles with a blank class belong to no
    // choice.
    PreparedStatement query(db,
                            "SELECT t.ddc_class, MAX(t.ddc_class_name), "
                            "SUM((SELECT COUNT(*) FROM copies c WHERE c.title_id = t.id AND c.status = 'available')) "
                            "FROM titles t WHERE t.school_id = ? AND t.ddc_class <> '' GROUP BY t.ddc_class "
                            "ORDER BY t.ddc_class");
    query.bind(1, school_id);
    std::vector<domain::StocktakeScopeChoice> choices;
    while (query.executeStep()) {
        choices.push_back(domain::StocktakeScopeChoice{
            {"class", query.getColumn(0).getString()}, query.getColumn(1).getString(), query.getColumn(2).getInt64()});
    }
    return choices;
}

std::vector<domain::StocktakeScopeChoice> shelf_choices(SQLite::Database& db, std::int64_t school_id) {
    // Counts as class_choices does, but a shelf has no separate name, so the label of each choice
    // is left empty.
    PreparedStatement query(db,
                            "SELECT t.shelf_location, "
                            "SUM((SELECT COUNT(*) FROM copies c WHERE c.title_id = t.id AND c.status = 'available')) "
                            "FROM titles t WHERE t.school_id = ? AND t.shelf_location <> '' GROUP BY t.shelf_location "
                            "ORDER BY t.shelf_location");
    query.bind(1, school_id);
    std::vector<domain::StocktakeScopeChoice> choices;
    while (query.executeStep()) {
        choices.push_back(
            domain::StocktakeScopeChoice{{"shelf", query.getColumn(0).getString()}, {}, query.getColumn(1).getInt64()});
    }
    return choices;
}

}  // namespace kawira::db
