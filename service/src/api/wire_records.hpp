#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "domain/library_records.hpp"

// The records as the workstations read them. Several fields go out under a
// second name too (`book_id` beside `id`, `borrower_type` beside
// `member_type`…), since the client's views read one or the other.
namespace kawira::api {

using nlohmann::json;

json wire_record(const domain::Book& book);
json wire_record(const domain::Member& member);  // as the member list shows it
json wire_record(const domain::Loan& loan);
json wire_record(const domain::BorrowRequest& request);

// The member as the circulation desk takes it from a card scan: the list's
// record with the member's own number and class or position.
json desk_member_record(const domain::Member& member);

template <typename Record>
json wire_list(const std::vector<Record>& records) {
    json list = json::array();
    for (const Record& record : records) list.push_back(wire_record(record));
    return list;
}

}  // namespace kawira::api
