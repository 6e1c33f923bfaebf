#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>
#include "model/library_records.hpp"
#include "model/lookups.hpp"
#include "model/page.hpp"

namespace kawira::db {

struct CopyCounts {
    std::int64_t total = 0;  // copies the library still owns (lost ones excluded)
    std::int64_t available = 0;
    std::int64_t borrowed = 0;
};

std::optional<domain::Book> find_book(SQLite::Database& db, std::int64_t school_id, std::int64_t id);

// Newest titles first. `search` matches title, author, publisher, call number
// and ISBN; `ddc_class` is a main class such as "800".
domain::BookPage list_books(SQLite::Database& db, std::int64_t school_id, const std::string& search,
                            const std::string& ddc_class, std::int64_t offset, std::int64_t limit);

// Copy barcode, title barcode, QR content, ISBN (with or without hyphens) or
// call number, tried in that order; the first kind that matches names the
// titles, of which at most `max_books` are read.
std::optional<domain::BookMatch> find_book_by_code(SQLite::Database& db, std::int64_t school_id,
                                                   const std::string& code, std::int64_t max_books);

// The title's copies in barcode order, each lent one with its borrower and
// due date; none when the school has no such title.
std::optional<std::vector<domain::BookCopy>> title_copies(SQLite::Database& db, std::int64_t school_id,
                                                          std::int64_t title_id);

// The school's oldest title whose ISBN, without blanks and hyphens, is `isbn_digits`.
struct TitleName {
    std::int64_t id = 0;
    std::string title;
};
std::optional<TitleName> find_title_by_isbn(SQLite::Database& db, std::int64_t school_id,
                                            const std::string& isbn_digits);

std::int64_t insert_book(SQLite::Database& db, std::int64_t school_id, const domain::BookFields& fields);
void update_book_fields(SQLite::Database& db, std::int64_t school_id, std::int64_t id,
                        const domain::BookFields& fields);
CopyCounts copy_counts(SQLite::Database& db, std::int64_t title_id);
void add_copies(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id, std::int64_t count);
void remove_available_copies(SQLite::Database& db, std::int64_t title_id, std::int64_t count);
void delete_book(SQLite::Database& db, std::int64_t school_id, std::int64_t id);

// Every title of the school, oldest first, for the catalogue export.
std::vector<domain::Book> all_books(SQLite::Database& db, std::int64_t school_id);

}  // namespace kawira::db
