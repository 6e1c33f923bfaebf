#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/hold.hpp"
#include "model/library_records.hpp"

// The copies of one title as the catalogue keeps them: where each is, what
// happened to it, marking it lost, damaged, withdrawn or back on the shelf,
// and adding copies.
namespace kawira::domain {

struct CopyWithHistory {
    BookCopy copy;
    std::vector<CopyLoan> loans;   // newest first
    std::optional<Hold> kept_for;  // on the shelf but kept at the counter for the member who holds the title
};

// The title's copies in number order, each with its loans and the member a kept copy waits for.
std::vector<CopyWithHistory> title_copies_with_history(SQLite::Database& db, std::int64_t school_id,
                                                       std::int64_t title_id);

struct CopyStatusChange {
    std::string status;            // available, lost, damaged or withdrawn
    std::int64_t operator_id = 0;  // who marks it (closes the loan of a lent copy marked lost)
};

struct CopyStatusAnswer {
    BookCopy copy;
    std::int64_t charge = 0;  // charged now to the member who had it
    bool repeat = false;      // it had that status already; nothing was written
};

// Marks the copy; a lent copy marked lost closes its loan as lost, charging
// its borrower the replacement charge of the loan rules besides any late fine.
CopyStatusAnswer change_copy_status(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id,
                                    std::int64_t copy_id, const CopyStatusChange& change);

struct AddedCopies {
    std::vector<BookCopy> copies;
    bool repeat = false;  // added earlier under the same key; nothing was written now
};

// Adds `count` copies on the shelf under the desk's `request_key`.
AddedCopies add_title_copies(SQLite::Database& db, std::int64_t school_id, std::int64_t title_id, std::int64_t count,
                             const std::string& request_key);

}  // namespace kawira::domain
