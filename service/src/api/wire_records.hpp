#pragma once

#include <vector>

#include "api/json_text.hpp"
#include "model/library_records.hpp"

// The records as the workstations read them. Several fields go out under a
// second name too (`book_id` beside `id`, `borrower_type` beside
// `member_type`…), since the client's views read one or the other.
namespace kawira::api {

ObjectText wire_record(const domain::Book& book);
ObjectText wire_record(const domain::Member& member);  // as the member list shows it
ObjectText wire_record(const domain::Loan& loan);
ObjectText wire_record(const domain::BorrowRequest& request);
ObjectText wire_record(const domain::BookCopy& copy);  // as the title's copy list gives it

// The copy a scanned barcode named, with its borrower's class for the desk's refusal.
ObjectText scanned_copy_record(const domain::BookCopy& copy);

// The member as the circulation desk takes it from a card scan: the list's
// record with the member's own number and class or position.
ObjectText desk_member_record(const domain::Member& member);

template <typename Record>
JsonText wire_list(const std::vector<Record>& records) {
    return array_text(records, [](const Record& record) { return wire_record(record); });
}

}  // namespace kawira::api
