#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/book_import.hpp"

namespace kawira::domain {

// Rows of one spreadsheet, sent in batches. The workstation names the file
// by a key made from its content, so the same file imported again is known.
struct BookImportBatch {
    std::string file_key;
    bool import_again = false;  // take rows of this file that were imported before once more
    bool check_only = false;    // say what each row would do and write nothing
    std::vector<BookImportRow> rows;
};

enum class BookImportOutcome {
    title_added,       // a new title with its copies
    copies_added,      // the ISBN was in the catalogue: its title got the copies
    already_imported,  // the row of this file was imported before; nothing written
    refused,           // the row breaks a rule of the catalogue; nothing written
};

struct BookImportRowResult {
    std::int64_t row_number = 0;
    BookImportOutcome outcome = BookImportOutcome::refused;
    std::optional<std::int64_t> title_id;
    std::string title;  // the title the copies went to, as the catalogue holds it
    std::int64_t copies = 0;
    std::string reason;  // why a row was refused
};

struct BookImportResult {
    std::int64_t titles_added = 0;
    std::int64_t copies_added = 0;  // to new and existing titles alike
    std::int64_t titles_with_new_copies = 0;
    std::int64_t already_imported = 0;
    std::int64_t refused = 0;
    std::vector<BookImportRowResult> rows;
};

// The batch in one transaction: each row adds a title, or copies to the title
// that has its ISBN, unless it is refused or was imported from this file
// before. So a batch sent again after a lost answer adds nothing twice.
BookImportResult import_books(SQLite::Database& db, std::int64_t school_id, const BookImportBatch& batch);

}  // namespace kawira::domain
