/*
 * Stores a school's closures in the closed_days table and reads them back, with each day kept as
 * ISO text. Both reads append their own ending to one shared SELECT and turn rows into records
 * through one reader, so the column order of that SELECT and the indexes in the reader must change
 * together. The writes each run a single statement and open no transaction, so a caller that needs
 * several to stand or fall together has to open one.
 */
#include "repositories/closed_days_repository.hpp"

#include "storage/prepared_statement.hpp"

namespace kawira::db {
namespace {

// The trailing space matters, since callers append "ORDER BY" or "AND id = ?" directly. The school
// is parameter 1, so an appended condition starts at 2.
constexpr const char* kClosedDaysSelect = "SELECT id, name, first_day, last_day FROM closed_days WHERE school_id = ? ";

// Days are stored as the service writes them; a row it cannot read would
// have been refused when it was written, so it counts as its first day alone.
domain::ClosedDays closed_days_from(PreparedStatement& row) {
    const auto first = domain::parse_iso_date(row.getColumn(2).getString());
    const auto last = domain::parse_iso_date(row.getColumn(3).getString());
    const domain::Date start = first.value_or(domain::Date{});
    return domain::ClosedDays{row.getColumn(0).getInt64(), row.getColumn(1).getString(), start, last.value_or(start)};
}

}  // namespace

std::vector<domain::ClosedDays> list_closed_days(SQLite::Database& db, std::int64_t school_id) {
    // The days are year-first text, so sorting the text sorts by date; the id settles closures
    // that start on the same day.
    PreparedStatement query(db, std::string(kClosedDaysSelect) + "ORDER BY first_day, id");
    query.bind(1, school_id);
    std::vector<domain::ClosedDays> closures;
    while (query.executeStep()) closures.push_back(closed_days_from(query));
    return closures;
}

std::optional<domain::ClosedDays> find_closed_days(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    // Both conditions must hold, so an id that belongs to another school gives nullopt, just as an
    // unknown id does.
    PreparedStatement query(db, std::string(kClosedDaysSelect) + "AND id = ?");
    query.bind(1, school_id);
    query.bind(2, id);
    if (!query.executeStep()) return std::nullopt;
    return closed_days_from(query);
}

std::int64_t insert_closed_days(SQLite::Database& db, std::int64_t school_id, const domain::ClosedDays& closure) {
    PreparedStatement insert(db, "INSERT INTO closed_days (school_id, name, first_day, last_day) VALUES (?, ?, ?, ?)");
    insert.bind(1, school_id);
    insert.bind(2, closure.name);
    insert.bind(3, domain::format_iso_date(closure.first));
    insert.bind(4, domain::format_iso_date(closure.last));
    insert.exec();
    // The id in `closure` is not used. The new one comes from the connection's last insert, so it
    // must be read before another insert runs on `db`.
    return db.getLastInsertRowid();
}

void update_closed_days(SQLite::Database& db, std::int64_t school_id, const domain::ClosedDays& closure) {
    PreparedStatement update(db,
                             "UPDATE closed_days SET name = ?, first_day = ?, last_day = ? WHERE school_id = ? AND "
                             "id = ?");
    update.bind(1, closure.name);
    update.bind(2, domain::format_iso_date(closure.first));
    update.bind(3, domain::format_iso_date(closure.last));
    update.bind(4, school_id);
    update.bind(5, closure.id);
    // A closure that does not exist in this school matches no row; nothing changes and the caller
    // is not told.
    update.exec();
}

void delete_closed_days(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    PreparedStatement remove(db, "DELETE FROM closed_days WHERE school_id = ? AND id = ?");
    remove.bind(1, school_id);
    remove.bind(2, id);
    remove.exec();
}

}  // namespace kawira::db
