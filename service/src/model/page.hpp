#pragma once

#include <cstdint>
#include <vector>

#include "model/library_records.hpp"

namespace kawira::domain {

// One page of a list, with the number of rows the whole list has.
template <typename Record>
struct Page {
    std::vector<Record> rows;
    std::int64_t total = 0;
};

using BookPage = Page<Book>;
using LoanPage = Page<Loan>;
using MemberPage = Page<Member>;
using RequestPage = Page<BorrowRequest>;

}  // namespace kawira::domain
