#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kawira::domain {

// One row of a catalogue spreadsheet as the workstation read it, with the
// row's number in the file so the operator can find it again.
struct BookImportRow {
    std::int64_t row_number = 0;
    std::string title;
    std::string author;
    std::string publisher;
    std::string year_published;
    std::string isbn;
    std::string call_number;
    std::string ddc_code;
    std::string shelf_location;
    std::int64_t total_copies = 1;
};

// Copies one spreadsheet row may bring: more is taken for a typing slip.
inline constexpr std::int64_t kMaxImportedCopies = 50;

// Why the row cannot go into the catalogue, in the operator's words; none
// when it can. The workstation checks the same before it sends a row; this
// is the service's own word on it.
std::optional<std::string> book_import_fault(const BookImportRow& row);

// The ISBN's digits (and a final X of an ISBN-10) without blanks or hyphens,
// as titles are matched by it; empty when `isbn` is not a valid ISBN-10 or
// ISBN-13.
std::string isbn_digits(std::string_view isbn);

}  // namespace kawira::domain
