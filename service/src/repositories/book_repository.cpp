/*
 * Keeps a school's catalogue: titles, their copies, and the ways to find them by search, scanned
 * code or ISBN. Title reads share one column list and one row reader, whose order must change
 * together. A listing takes one of three routes depending on the search text, while a scanned code
 * is tried as several kinds in order of priority. copy_counts and remove_available_copies take a
 * title id alone, so the caller must first know that the title is the school's. No function opens
 * a transaction; insert_book makes several writes, so a caller that needs them to stand or fall
 * together must open one.
 */
#include "repositories/book_repository.hpp"

#include "repositories/free_copy.hpp"
#include "repositories/read_page.hpp"
#include "storage/prepared_statement.hpp"

#include "repositories/like_pattern.hpp"
#include "repositories/search_pages.hpp"
#include "repositories/trigram_query.hpp"

#include <algorithm>

#include "model/calendar.hpp"
#include "model/ddc_standard.hpp"

namespace kawira::db {
namespace {

// Stops before FROM, because the title may come from the table directly or from a page of ids;
// either way it must be named t. The copies are named c, which the condition in kFreeCopy needs.
// Lost and withdrawn copies are left out of the first count, the total.
const std::string kBookColumns =
    std::string(
        "SELECT t.id, t.title, t.author, t.publisher, t.year_published, t.isbn, t.call_number, t.ddc_code, "
        "t.ddc_class, t.ddc_class_name, t.category, t.shelf_location, t.barcode, t.qr_code, "
        "(SELECT COUNT(*) FROM copies c WHERE c.title_id = t.id AND c.status NOT IN ('lost', 'withdrawn')), "
        "(SELECT COUNT(*) FROM copies c WHERE c.title_id = t.id AND ") +
    kFreeCopy + ") ";
// Built from kBookColumns, so it must stay below it: constants of one source file are initialised
// in the order they stand.
const std::string kBookSelect = kBookColumns + "FROM titles t ";

// Reads by position, so the indexes follow kBookColumns: 14 is the total of copies and 15 the free
// ones.
domain::Book book_from(SQLite::Statement& row) {
    domain::Book book;
    book.id = row.getColumn(0).getInt64();
    book.title = row.getColumn(1).getString();
    book.author = row.getColumn(2).getString();
    book.publisher = row.getColumn(3).getString();
    book.year_published = row.getColumn(4).getString();
    book.isbn = row.getColumn(5).getString();
    book.call_number = row.getColumn(6).getString();
    book.ddc_code = row.getColumn(7).getString();
    book.ddc_class = row.getColumn(8).getString();
    book.ddc_class_name = row.getColumn(9).getString();
    book.category = row.getColumn(10).getString();
    book.shelf_location = row.getColumn(11).getString();
    book.barcode = row.getColumn(12).getString();
    book.qr_code = row.getColumn(13).getString();
    book.total_copies = row.getColumn(14).getInt64();
    book.available_copies = row.getColumn(15).getInt64();
    return book;
}

// Fills ?1 to ?11, which insert_book and update_book_fields number alike; their own values start
// at ?12. The number of copies is not a column of the title and is not bound here.
void bind_fields(SQLite::Statement& statement, const domain::BookFields& fields) {
    statement.bind(1, fields.title);
    statement.bind(2, fields.author);
    statement.bind(3, fields.publisher);
    statement.bind(4, fields.year_published);
    statement.bind(5, fields.isbn);
    statement.bind(6, fields.call_number);
    statement.bind(7, fields.ddc_code);
    // Class and class name are derived from the code on each write, so the stored three cannot
    // drift apart.
    statement.bind(8, domain::ddc_main_class(fields.ddc_code));
    statement.bind(9, domain::ddc_class_name(fields.ddc_code));
    statement.bind(10, fields.category);
    statement.bind(11, fields.shelf_location);
}

}  // namespace

std::optional<domain::Book> find_book(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    PreparedStatement query(db, kBookSelect + std::string("WHERE t.school_id = ? AND t.id = ?"));
    query.bind(1, school_id);
    query.bind(2, id);
    if (!query.executeStep()) return std::nullopt;
    return book_from(query);
}

// An empty ddc_class means all classes, which the queries test as ?2 = ''. Text the trigram index
// can serve goes first, then the empty search, and what is left is text too short for trigrams.
// All three give the newest titles first.
domain::BookPage list_books(SQLite::Database& db, std::int64_t school_id, const std::string& search,
                            const std::string& ddc_class, std::int64_t offset, std::int64_t limit) {
    if (search_indexable(search)) {
        // The trigram index finds the matching titles and yields them newest first; CROSS JOIN keeps
        // it the outer loop, since run per title of the school it would evaluate the match each time.
        const MatchingIds ids = matching_ids(
            db, "titles", SearchQuery{school_id, ddc_class, search_phrase(search)},
            "SELECT s.rowid FROM titles_search s CROSS JOIN titles t ON t.id = s.rowid WHERE titles_search MATCH ?3 "
            "AND t.school_id = ?1 AND (?2 = '' OR t.ddc_class = ?2) ORDER BY s.rowid DESC");
        // The page's ids arrive as a JSON array, and page.key is the position in it, so ordering
        // by the key keeps the order of the search. The inner join drops an id whose title no
        // longer exists.
        return page_of(db, school_id, ids, offset, limit,
                       kBookColumns +
                           "FROM json_each(?2) page CROSS JOIN titles t ON t.id = page.value "
                           "WHERE t.school_id = ?1 ORDER BY page.key",
                       book_from);
    }
    if (search.empty()) {
        // The whole catalogue's size is kept with the school's figures.
        const auto bind_class = [&](SQLite::Statement& statement) {
            // The count and the page query use the same ?1 and ?2, so one function binds both; ?3
            // and ?4 of the page query are the limit and the offset.
            statement.bind(1, school_id);
            statement.bind(2, ddc_class);
        };
        // The kept figure covers the whole school only, so with a class given the titles of that
        // class are counted.
        return read_page(db,
                         "SELECT CASE WHEN ?2 = '' THEN (SELECT titles FROM school_figures WHERE school_id = ?1) "
                         "ELSE (SELECT COUNT(*) FROM titles WHERE school_id = ?1 AND ddc_class = ?2) END",
                         kBookSelect +
                             "WHERE t.school_id = ?1 AND (?2 = '' OR t.ddc_class = ?2) "
                             "ORDER BY t.id DESC LIMIT ?3 OFFSET ?4",
                         3, limit, offset, bind_class, book_from);
    }
    // One or two characters: the title's pieces of that length are indexed with its main class, in
    // the newest-first order of the list, so the search neither visits nor sorts the titles; its ids
    // are kept as the trigram searches' are, a common letter matching most of the catalogue.
    const MatchingIds ids = matching_ids(db, "titles", SearchQuery{school_id, ddc_class, search_gram(search)},
                                         "SELECT g.title_id FROM title_grams g WHERE g.school_id = ?1 AND "
                                         "g.gram = ?3 AND (?2 = '' OR g.ddc_class = ?2) ORDER BY g.title_id DESC");
    return page_of(db, school_id, ids, offset, limit,
                   kBookColumns +
                       "FROM json_each(?2) page CROSS JOIN titles t ON t.id = page.value "
                       "WHERE t.school_id = ?1 ORDER BY page.key",
                   book_from);
}

namespace {

// Every kind of code with the titles it names, each kind looked up by its own index.
constexpr const char* kCodeMatches =
    "SELECT 1 AS kind, title_id FROM copies WHERE school_id = ?1 AND barcode = ?2 "
    "UNION ALL SELECT 2, id FROM titles WHERE school_id = ?1 AND barcode = ?2 "
    "UNION ALL SELECT 3, id FROM titles WHERE school_id = ?1 AND qr_code = ?2 "
    "UNION ALL SELECT 4, id FROM titles WHERE school_id = ?1 AND isbn = ?2 "
    "UNION ALL SELECT 5, id FROM titles WHERE school_id = ?1 AND ?2 <> '' AND "
    "replace(isbn, '-', '') = replace(?2, '-', '') "
    "UNION ALL SELECT 6, id FROM titles WHERE school_id = ?1 AND call_number = ?2 COLLATE NOCASE";

// A copy with the loan it is out on, if any: the loan is found through its
// title's loans still out, which an index holds.
constexpr const char* kCopyColumns =
    "SELECT c.id, c.barcode, c.status, m.name, "
    "CASE m.member_type WHEN 'student' THEN m.class_name ELSE m.job_title END, l.due_date ";
// The tests on the loan stand in the ON clause, not in WHERE, so a copy that is not out stays in
// the result, with member and due date null. It needs the copies to be named c.
constexpr const char* kCopyLoanJoin =
    "LEFT JOIN loans l ON c.status = 'borrowed' AND l.title_id = c.title_id AND l.status = 'borrowed' AND "
    "l.copy_id = c.id LEFT JOIN members m ON m.id = l.member_id ";

std::optional<std::string> nullable_text(const SQLite::Column& column) {
    return column.isNull() ? std::nullopt : std::optional(column.getString());
}

// Reads the columns of kCopyColumns by position; the last three are the borrower, the class or job
// title, and the due date, each null when the copy has no loan.
domain::BookCopy copy_from(SQLite::Statement& row) {
    return domain::BookCopy{row.getColumn(0).getInt64(),     row.getColumn(1).getString(),
                            row.getColumn(2).getString(),    nullable_text(row.getColumn(3)),
                            nullable_text(row.getColumn(4)), nullable_text(row.getColumn(5))};
}

// For a barcode already known to be a copy's in this school, as there is no result for one that is
// not found.
domain::BookCopy scanned_copy(SQLite::Database& db, std::int64_t school_id, const std::string& barcode) {
    PreparedStatement query(
        db, std::string(kCopyColumns) + "FROM copies c " + kCopyLoanJoin + "WHERE c.school_id = ? AND c.barcode = ?");
    query.bind(1, school_id);
    query.bind(2, barcode);
    query.executeStep();  // the code matched this copy in the same read
    return copy_from(query);
}

}  // namespace

// The kinds rank as numbered in kCodeMatches: a copy's barcode, the title's barcode, its QR code,
// its ISBN as stored, its ISBN without hyphens, its call number. Titles matched only by a later
// kind are left out.
std::optional<domain::BookMatch> find_book_by_code(SQLite::Database& db, std::int64_t school_id,
                                                   const std::string& code, std::int64_t max_books) {
    // The first kind that matches wins. min(kind * 10^12 + id) gives it with
    // its oldest title and min(kind * 10^12 - id) the same kind's newest, as
    // the lookups run, where ORDER BY … LIMIT built and sorted a temporary
    // b-tree for every scan; only a code of several titles reads them all.
    constexpr std::int64_t kKindStep = 1000000000000;
    // If a code fits titles 5 and 9 as kind 1 and title 3 as kind 4, the minima are 1000000000005
    // and 999999999991. The first divides into kind 1 and oldest 5; 1000000000000 less the second
    // gives newest 9. This holds while title ids stay below kKindStep.
    static const std::string best_sql = "SELECT min(kind * " + std::to_string(kKindStep) + " + title_id), min(kind * " +
                                        std::to_string(kKindStep) + " - title_id) FROM (" + kCodeMatches + ")";
    std::int64_t kind = 0;
    std::int64_t oldest = 0;
    std::int64_t newest = 0;
    {
        PreparedStatement query(db, best_sql);
        query.bind(1, school_id);
        query.bind(2, code);
        // An aggregate without GROUP BY gives one row even over nothing, so it is the null minimum
        // that says no kind matched.
        if (!query.executeStep() || query.getColumn(0).isNull()) return std::nullopt;
        const std::int64_t first = query.getColumn(0).getInt64();
        kind = first / kKindStep;
        oldest = first % kKindStep;
        newest = kind * kKindStep - query.getColumn(1).getInt64();
    }
    domain::BookMatch match;
    // Equal ends mean a single title, which find_book reads by its id without running the code
    // lookups again.
    if (oldest == newest) {
        auto book = find_book(db, school_id, oldest);
        if (!book) return std::nullopt;
        match.books.push_back(std::move(*book));
        match.title_count = 1;
    } else {
        // Both queries keep to the winning kind. The count is of all its matches while the list
        // stops at max_books, so title_count can be larger than the number of books returned.
        static const std::string count_sql = std::string("SELECT COUNT(*) FROM (") + kCodeMatches + ") WHERE kind = ?3";
        static const std::string list_sql = kBookSelect + "WHERE t.school_id = ?1 AND t.id IN (SELECT title_id FROM (" +
                                            kCodeMatches + ") WHERE kind = ?3) ORDER BY t.title, t.id LIMIT ?4";
        PreparedStatement count(db, count_sql);
        count.bind(1, school_id);
        count.bind(2, code);
        count.bind(3, kind);
        count.executeStep();
        match.title_count = count.getColumn(0).getInt64();
        PreparedStatement list(db, list_sql);
        list.bind(1, school_id);
        list.bind(2, code);
        list.bind(3, kind);
        list.bind(4, max_books);
        while (list.executeStep()) match.books.push_back(book_from(list));
    }
    // A copy's barcode matched exactly (binary comparison), so it is the code itself.
    if (kind == 1) match.copy = scanned_copy(db, school_id, code);
    return match;
}

std::optional<std::vector<domain::BookCopy>> title_copies(SQLite::Database& db, std::int64_t school_id,
                                                          std::int64_t title_id) {
    // From the title, so that a title without copies gives one row of nulls
    // and another school's title none.
    PreparedStatement query(db, std::string(kCopyColumns) + "FROM titles t LEFT JOIN copies c ON c.title_id = t.id " +
                                    kCopyLoanJoin + "WHERE t.school_id = ? AND t.id = ? ORDER BY c.barcode");
    query.bind(1, school_id);
    query.bind(2, title_id);
    if (!query.executeStep()) return std::nullopt;
    std::vector<domain::BookCopy> copies;
    // A null copy id is the row of a title without copies, so the result is an empty list; an
    // empty optional means that the school has no such title.
    if (query.getColumn(0).isNull()) return copies;
    // The first row was already fetched by the test above, so it is read before stepping on.
    do {
        copies.push_back(copy_from(query));
    } while (query.executeStep());
    return copies;
}

// The text must come without hyphens or blanks and with a capital X, since the stored ISBN is
// brought to that form: '0-8044-2957-x' is compared as '080442957X'. Of several titles with the
// same ISBN the oldest is returned.
std::optional<TitleName> find_title_by_isbn(SQLite::Database& db, std::int64_t school_id,
                                            const std::string& isbn_digits) {
    // The exact form is found by its index; a title stored with hyphens or blanks only by reading them all.
    PreparedStatement query(db,
                            "SELECT id, title FROM titles WHERE school_id = ?1 AND (isbn = ?2 OR "
                            "upper(replace(replace(isbn, '-', ''), ' ', '')) = ?2) ORDER BY id LIMIT 1");
    query.bind(1, school_id);
    query.bind(2, isbn_digits);
    if (!query.executeStep()) return std::nullopt;
    return TitleName{query.getColumn(0).getInt64(), query.getColumn(1).getString()};
}

std::int64_t insert_book(SQLite::Database& db, std::int64_t school_id, const domain::BookFields& fields) {
    PreparedStatement insert(db,
                             "INSERT INTO titles (title, author, publisher, year_published, isbn, call_number, "
                             "ddc_code, ddc_class, ddc_class_name, category, shelf_location, school_id, created_at) "
                             "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    bind_fields(insert, fields);
    insert.bind(12, school_id);
    insert.bind(13, domain::now_iso_timestamp());
    insert.exec();
    // Read at once, because the copies added below are inserts too and would change the
    // connection's last row id.
    const std::int64_t id = db.getLastInsertRowid();
    // The codes contain the row id, which exists only after the insert, hence the second
    // statement. Title 42 gets BK-00042 and KAWIRA-BK-00042; five digits are a minimum, so 123456
    // gives BK-123456.
    PreparedStatement codes(db,
                            "UPDATE titles SET barcode = printf('BK-%05d', id), "
                            "qr_code = printf('KAWIRA-BK-%05d', id) WHERE id = ?");
    codes.bind(1, id);
    codes.exec();
    add_copies(db, school_id, id, fields.total_copies);
    return id;
}

// Leaves the barcode, the QR code and the copies as they are; total_copies in the fields has no
// effect here, and the number of copies is changed through add_copies and remove_available_copies.
// An id the school does not have changes nothing and raises no error.
void update_book_fields(SQLite::Database& db, std::int64_t school_id, std::int64_t id,
                        const domain::BookFields& fields) {
    PreparedStatement update(db,
                             "UPDATE titles SET title = ?1, author = ?2, publisher = ?3, year_published = ?4, "
                             "isbn = ?5, call_number = ?6, ddc_code = ?7, ddc_class = ?8, ddc_class_name = ?9, "
                             "category = ?10, shelf_location = ?11 WHERE school_id = ?12 AND id = ?13");
    bind_fields(update, fields);
    update.bind(12, school_id);
    update.bind(13, id);
    update.exec();
}

CopyCounts copy_counts(SQLite::Database& db, std::int64_t title_id) {
    // Each condition is 1 or 0 per copy, so its sum is a count: copies that are lost, borrowed and
    // borrowed give 2 in total and 2 borrowed. SUM over no rows is null, which COALESCE turns into
    // 0 for a title without copies.
    static const std::string sql = std::string(
                                       "SELECT COALESCE(SUM(c.status NOT IN ('lost', 'withdrawn')), 0), "
                                       "COALESCE(SUM(") +
                                   kFreeCopy +
                                   "), 0), COALESCE(SUM(c.status = 'borrowed'), 0) FROM copies c WHERE c.title_id = ?";
    PreparedStatement query(db, sql);
    query.bind(1, title_id);
    query.executeStep();
    return CopyCounts{query.getColumn(0).getInt64(), query.getColumn(1).getInt64(), query.getColumn(2).getInt64()};
}

// With the counter at 41 the new copy gets id 42 and the barcode INV-000042. The number is read
// inside the insert itself, so each turn of the loop sees the counter as the copy before left it.
// A count of zero or less adds nothing.
void add_copies(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id, std::int64_t count) {
    // The inventory number ("No. Induk") is the copy's own row id, which
    // AUTOINCREMENT takes from the counter: numbers of deleted copies stay retired.
    PreparedStatement insert(db,
                             "INSERT INTO copies (title_id, school_id, barcode) SELECT ?1, ?2, printf('INV-%06d', "
                             "COALESCE((SELECT seq FROM sqlite_sequence WHERE name = 'copies'), 0) + 1)");
    for (std::int64_t i = 0; i < count; ++i) {
        insert.bind(1, title_id);
        insert.bind(2, school_id);
        insert.exec();
        // Needed before the next turn can bind and run the same statement.
        insert.reset();
    }
}

// Takes the newest free copies first, so the lowest inventory numbers stay. If fewer than count
// are free, it deletes those and does not report the difference; copy_counts tells beforehand how
// many there are. The count must not be negative, because SQLite reads a negative LIMIT as no
// limit.
void remove_available_copies(SQLite::Database& db, std::int64_t title_id, std::int64_t count) {
    static const std::string sql = std::string(
                                       "DELETE FROM copies WHERE id IN (SELECT c.id FROM copies c WHERE "
                                       "c.title_id = ? AND ") +
                                   kFreeCopy + " ORDER BY c.id DESC LIMIT ?)";
    PreparedStatement remove(db, sql);
    remove.bind(1, title_id);
    remove.bind(2, count);
    remove.exec();
}

// A title of another school is not matched and stays; the caller is not told whether a row was
// deleted.
void delete_book(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    PreparedStatement remove(db, "DELETE FROM titles WHERE school_id = ? AND id = ?");
    remove.bind(1, school_id);
    remove.bind(2, id);
    remove.exec();
}

// Loads the whole catalogue into memory, oldest title first, the reverse of the order in
// list_books.
std::vector<domain::Book> all_books(SQLite::Database& db, std::int64_t school_id) {
    PreparedStatement query(db, kBookSelect + std::string("WHERE t.school_id = ? ORDER BY t.id"));
    query.bind(1, school_id);
    std::vector<domain::Book> rows;
    while (query.executeStep()) rows.push_back(book_from(query));
    return rows;
}

}  // namespace kawira::db
