#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/library_records.hpp"

// What a list or a scanned code asks for, and what a scanned code names.
namespace kawira::domain {

struct LoanFilter {
    std::int64_t book_id = 0;    // 0: any title
    std::int64_t member_id = 0;  // 0: any member
    std::string status;          // "borrowed", "returned", "overdue" (out and past due) or "" for any
    std::string copy_barcode;    // "" for any copy
    std::string request_key;     // "" for any loan
    std::string lent_from;       // YYYY-MM-DD: only loans lent on or after it; "" for any
    std::string lent_to;         // YYYY-MM-DD: only loans lent on or before it; "" for any
    std::string class_name;      // only the loans of the pupils of this class; "" for any member
};

// What a scanned code names: the titles of the first kind of code that
// matches, and the copy when the code was a copy's barcode.
struct BookMatch {
    std::vector<Book> books;       // by title then id, at most the asked number
    std::int64_t title_count = 0;  // every title the code names
    std::optional<BookCopy> copy;
};

}  // namespace kawira::domain
