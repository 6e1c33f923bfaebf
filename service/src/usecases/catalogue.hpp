#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/accounts.hpp"
#include "model/calendar.hpp"
#include "model/library_records.hpp"
#include "model/page.hpp"

namespace kawira::domain {

// A title as the operator enters it: the title always, each other field only
// when it was sent (an edit keeps the rest as they are).
struct BookEntry {
    std::string title;
    std::optional<std::string> author;
    std::optional<std::string> publisher;
    std::optional<std::string> year_published;
    std::optional<std::string> isbn;
    std::optional<std::string> call_number;
    std::optional<std::string> ddc_code;
    std::optional<std::string> category;
    std::optional<std::string> shelf_location;
    std::optional<std::int64_t> total_copies;
};

struct DdcCompletion {
    std::int64_t added = 0;  // standard classes the school's master lacked
    std::int64_t total = 0;  // classes of the master afterwards
};

// Newest titles first; `search` matches title, author, publisher, call number
// and ISBN. `ddc_class`, when given, must be a main class such as "800".
BookPage find_books(SQLite::Database& db, std::int64_t school_id, const std::string& search,
                    const std::string& ddc_class, std::int64_t offset, std::int64_t limit);

// The catalogue of one school as it is exported, with the school's day it was taken on.
struct CatalogueExport {
    School school;
    std::vector<Book> books;
    Date today;
};

// The catalogue of the school with this code; without a code, of the one
// school of a single-school installation.
CatalogueExport export_catalogue(SQLite::Database& db, const std::string& school_code);

// Adds the title with its copies (one when no count was given).
Book add_book(SQLite::Database& db, std::int64_t school_id, const BookEntry& entry);

// Changes the title and grows or shrinks its copies to the count given; a
// lent copy is never removed (conflict). Returns the title as it now stands.
Book change_book(SQLite::Database& db, std::int64_t school_id, std::int64_t id, const BookEntry& entry);

// Deletes a title none of whose copies is lent; past loans keep its name.
void remove_book(SQLite::Database& db, std::int64_t school_id, std::int64_t id);

// Adds the standard DDC classes the school's master lacks.
DdcCompletion complete_ddc_master(SQLite::Database& db, std::int64_t school_id);

}  // namespace kawira::domain
