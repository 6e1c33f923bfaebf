/*
 * Stores and looks up a school's titles and the physical copies that belong to them. The functions
 * returning whole titles share one SELECT text, to which they append their own conditions, and one
 * mapper that turns a row into JSON by column position. Insert and update share one binder for the
 * same eleven leading parameters. No function here opens a transaction, so a caller that needs
 * several statements to succeed or fail together must hold one around the call.
 */
#include "db/book_repository.hpp"

#include <SQLiteCpp/Statement.h>

#include "db/like_pattern.hpp"

#include <algorithm>

#include "domain/calendar.hpp"
#include "domain/ddc_standard.hpp"

namespace kawira::db {
namespace {

// The column order is a contract with book_from, which reads by index. Lost copies are left out of
// the first count, and the second takes only those on hand: 3 available, 1 borrowed and 1 lost
// give 4 and 3. The trailing space lets callers append a WHERE clause directly.
constexpr const char* kBookSelect =
    "SELECT t.id, t.title, t.author, t.publisher, t.year_published, t.isbn, t.call_number, t.ddc_code, "
    "t.ddc_class, t.ddc_class_name, t.category, t.shelf_location, t.barcode, t.qr_code, "
    "(SELECT COUNT(*) FROM copies c WHERE c.title_id = t.id AND c.status <> 'lost'), "
    "(SELECT COUNT(*) FROM copies c WHERE c.title_id = t.id AND c.status = 'available') "
    "FROM titles t ";

json book_from(SQLite::Statement& row) {
    const std::int64_t id = row.getColumn(0).getInt64();
    return json{{"id", id},
                {"book_id", id},
                {"title", row.getColumn(1).getString()},
                {"author", row.getColumn(2).getString()},
                {"publisher", row.getColumn(3).getString()},
                {"year_published", row.getColumn(4).getString()},
                {"isbn", row.getColumn(5).getString()},
                {"call_number", row.getColumn(6).getString()},
                {"ddc_code", row.getColumn(7).getString()},
                {"ddc_class", row.getColumn(8).getString()},
                {"ddc_class_name", row.getColumn(9).getString()},
                {"category", row.getColumn(10).getString()},
                {"shelf_location", row.getColumn(11).getString()},
                {"barcode", row.getColumn(12).getString()},
                {"qr_code", row.getColumn(13).getString()},
                {"total_copies", row.getColumn(14).getInt64()},
                {"available_copies", row.getColumn(15).getInt64()}};
}


// The condition is spliced into the SQL as text, so it must be a fixed fragment and never user
// input; the code itself travels as ?2, which the fragment has to mention or the bind fails. When
// several titles match, the lowest id wins.
std::optional<json> first_book(SQLite::Database& db, std::int64_t school_id, const char* where,
                               const std::string& code) {
    SQLite::Statement query(db, kBookSelect + std::string("WHERE t.school_id = ?1 AND ") + where +
                                    " ORDER BY t.id LIMIT 1");
    query.bind(1, school_id);
    query.bind(2, code);
    if (!query.executeStep()) return std::nullopt;
    return book_from(query);
}

// Fills ?1 to ?11, so both statements that use it must number their columns in this order and keep
// ?12 onwards for themselves. The class and its name are computed from the DDC code on each write,
// which keeps the three columns in step.
void bind_fields(SQLite::Statement& statement, const BookFields& fields) {
    statement.bind(1, fields.title);
    statement.bind(2, fields.author);
    statement.bind(3, fields.publisher);
    statement.bind(4, fields.year_published);
    statement.bind(5, fields.isbn);
    statement.bind(6, fields.call_number);
    statement.bind(7, fields.ddc_code);
    statement.bind(8, domain::ddc_main_class(fields.ddc_code));
    statement.bind(9, domain::ddc_class_name(fields.ddc_code));
    statement.bind(10, fields.category);
    statement.bind(11, fields.shelf_location);
}

}  // namespace

// A title of another school gives nullopt, just like an id that does not exist.
std::optional<json> find_book(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    SQLite::Statement query(db, kBookSelect + std::string("WHERE t.school_id = ? AND t.id = ?"));
    query.bind(1, school_id);
    query.bind(2, id);
    if (!query.executeStep()) return std::nullopt;
    return book_from(query);
}

BookPage list_books(SQLite::Database& db, std::int64_t school_id, const std::string& search,
                    const std::string& ddc_class, std::int64_t offset, std::int64_t limit) {
    // An empty class or search text switches its own condition off. The last comparison strips
    // hyphens from the stored ISBN, so typing 978602 finds 978-602-1234, while text typed with
    // hyphens can still match the ISBN as stored.
    const std::string where =
        "WHERE t.school_id = ?1 AND (?2 = '' OR t.ddc_class = ?2) AND (?3 = '' OR t.title LIKE ?4 ESCAPE '\\' OR "
        "t.author LIKE ?4 ESCAPE '\\' OR t.publisher LIKE ?4 ESCAPE '\\' OR t.call_number LIKE ?4 ESCAPE '\\' OR "
        "t.isbn LIKE ?4 ESCAPE '\\' OR replace(t.isbn, '-', '') LIKE ?4 ESCAPE '\\') ";
    // Used for both the count and the page statement, so the total and the rows come from the same
    // filter. It takes ?1 to ?4; the limit and offset follow as ?5 and ?6.
    const auto bind_filter = [&](SQLite::Statement& statement) {
        statement.bind(1, school_id);
        statement.bind(2, ddc_class);
        statement.bind(3, search);
        statement.bind(4, contains_pattern(search));
    };
    return read_page(db, "SELECT COUNT(*) FROM titles t " + where,
                     kBookSelect + where + "ORDER BY t.id DESC LIMIT ?5 OFFSET ?6", 5, limit, offset, bind_filter,
                     book_from);
}

// A copy's barcode is tried before the title's own codes, and only that kind of match hands the
// code back in the result, so the caller can tell a particular copy from a title in general.
std::optional<BookMatch> find_book_by_code(SQLite::Database& db, std::int64_t school_id, const std::string& code) {
    SQLite::Statement copy(db, "SELECT title_id FROM copies WHERE school_id = ? AND barcode = ?");
    copy.bind(1, school_id);
    copy.bind(2, code);
    if (copy.executeStep()) {
        if (auto book = find_book(db, school_id, copy.getColumn(0).getInt64())) return BookMatch{*book, code};
    }
    // The order sets precedence: a title matching an earlier condition is returned even if another
    // title matches a later one. The fourth strips hyphens on both sides, so 978-602 and 978602
    // compare equal; the last ignores ASCII case.
    for (const char* where : {"t.barcode = ?2", "t.qr_code = ?2", "t.isbn = ?2",
                              "(?2 <> '' AND replace(t.isbn, '-', '') = replace(?2, '-', ''))",
                              "t.call_number = ?2 COLLATE NOCASE"}) {
        if (auto book = first_book(db, school_id, where, code)) return BookMatch{*book, {}};
    }
    return std::nullopt;
}

// Works in two steps because the title's codes contain its row id, which exists only after the
// insert. Id 42 becomes BK-00042 and KAWIRA-BK-00042; ids above 99999 simply make longer codes.
std::int64_t insert_book(SQLite::Database& db, std::int64_t school_id, const BookFields& fields) {
    SQLite::Statement insert(db,
                             "INSERT INTO titles (title, author, publisher, year_published, isbn, call_number, "
                             "ddc_code, ddc_class, ddc_class_name, category, shelf_location, school_id, created_at) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    bind_fields(insert, fields);
    insert.bind(12, school_id);
    insert.bind(13, domain::now_iso_timestamp());
    insert.exec();
    // Must be read before add_copies runs, since each copy inserted on this connection replaces
    // the last row id.
    const std::int64_t id = db.getLastInsertRowid();
    SQLite::Statement codes(db,
                            "UPDATE titles SET barcode = printf('BK-%05d', id), "
                            "qr_code = printf('KAWIRA-BK-%05d', id) WHERE id = ?");
    codes.bind(1, id);
    codes.exec();
    add_copies(db, school_id, id, fields.total_copies);
    return id;
}

// Leaves the barcode, QR code and number of copies as they are; fields.total_copies is not applied
// here. An id that does not belong to the school changes nothing and raises no error.
void update_book_fields(SQLite::Database& db, std::int64_t school_id, std::int64_t id, const BookFields& fields) {
    SQLite::Statement update(db,
                             "UPDATE titles SET title = ?1, author = ?2, publisher = ?3, year_published = ?4, "
                             "isbn = ?5, call_number = ?6, ddc_code = ?7, ddc_class = ?8, ddc_class_name = ?9, "
                             "category = ?10, shelf_location = ?11 WHERE school_id = ?12 AND id = ?13");
    bind_fields(update, fields);
    update.bind(12, school_id);
    update.bind(13, id);
    update.exec();
}

// Each comparison yields 0 or 1, so the sums are counts: 2 available, 1 borrowed and 1 lost give
// 3, 2 and 1. An aggregate without GROUP BY yields one row even for a title without copies, where
// COALESCE turns the NULL sums into 0.
CopyCounts copy_counts(SQLite::Database& db, std::int64_t title_id) {
    SQLite::Statement query(db,
                            "SELECT COALESCE(SUM(status <> 'lost'), 0), COALESCE(SUM(status = 'available'), 0), "
                            "COALESCE(SUM(status = 'borrowed'), 0) FROM copies WHERE title_id = ?");
    query.bind(1, title_id);
    query.executeStep();
    return CopyCounts{query.getColumn(0).getInt64(), query.getColumn(1).getInt64(), query.getColumn(2).getInt64()};
}

void add_copies(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id, std::int64_t count) {
    // The inventory number ("No. Induk") is the copy's own row id, which
    // AUTOINCREMENT takes from the counter: numbers of deleted copies stay retired.
    SQLite::Statement insert(db,
                             "INSERT INTO copies (title_id, school_id, barcode) SELECT ?1, ?2, printf('INV-%06d', "
                             "COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'copies'), 0) + 1)");
    // The counter is read afresh on each run, so with seq at 41 two copies get INV-000042 and
    // INV-000043. The statement must be reset before it can run again. A count of zero or less
    // adds nothing.
    for (std::int64_t i = 0; i < count; ++i) {
        insert.bind(1, title_id);
        insert.bind(2, school_id);
        insert.exec();
        insert.reset();
    }
}

// Takes the newest available copies first and leaves borrowed and lost ones alone, so fewer than
// count may go. The count must not be negative, because SQLite reads a negative LIMIT as no limit.
void remove_available_copies(SQLite::Database& db, std::int64_t title_id, std::int64_t count) {
    SQLite::Statement remove(db,
                             "DELETE FROM copies WHERE id IN (SELECT id FROM copies WHERE title_id = ? AND "
                             "status = 'available' ORDER BY id DESC LIMIT ?)");
    remove.bind(1, title_id);
    remove.bind(2, count);
    remove.exec();
}

void delete_book(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    SQLite::Statement remove(db, "DELETE FROM titles WHERE school_id = ? AND id = ?");
    remove.bind(1, school_id);
    remove.bind(2, id);
    remove.exec();
}

json all_books(SQLite::Database& db, std::int64_t school_id) {
    SQLite::Statement query(db, kBookSelect + std::string("WHERE t.school_id = ? ORDER BY t.id"));
    query.bind(1, school_id);
    // Starts as an array so that a school without titles yields [] rather than null.
    json rows = json::array();
    while (query.executeStep()) rows.push_back(book_from(query));
    return rows;
}

}  // namespace kawira::db
