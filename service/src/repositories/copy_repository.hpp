#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>
#include "model/library_records.hpp"

// The copies of a title as the catalogue keeps them: one copy, its loans, the
// copies added under one request key.
namespace kawira::db {

// The copy `copy_id` of the school's title `title_id`, with its borrower while it is lent.
std::optional<domain::BookCopy> find_title_copy(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id,
                                                std::int64_t copy_id);

// The loan the copy is out on, if any.
std::optional<std::int64_t> open_loan_of_copy(SQLite::Database& db, std::int64_t copy_id);

// The title's copies out on loan with who has each, the nearest due date first.
std::vector<domain::BookCopy> lent_copies(SQLite::Database& db, std::int64_t title_id);

// Every loan of the title's copies, newest first, for the copies' histories.
std::vector<domain::CopyLoan> title_copy_loans(SQLite::Database& db, std::int64_t title_id);

// `count` copies on the shelf, each with the next inventory number, added under `request_key`.
void add_keyed_copies(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id, std::int64_t count,
                      const std::string& request_key);

// The copies added under `request_key`, in number order, with the title they were added to.
struct KeyedCopies {
    std::int64_t title_id = 0;
    std::vector<domain::BookCopy> copies;
};
std::optional<KeyedCopies> copies_added_under(SQLite::Database& db, std::int64_t school_id,
                                              const std::string& request_key);

}  // namespace kawira::db
