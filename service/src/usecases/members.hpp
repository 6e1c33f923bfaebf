#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/library_records.hpp"
#include "model/page.hpp"

namespace kawira::domain {

// By name; `member_type` "" for all; `search` matches name, numbers and class or position.
MemberPage find_members(SQLite::Database& db, std::int64_t school_id, const std::string& member_type,
                        const std::string& search, std::int64_t offset, std::int64_t limit);

// The groups cards are printed for: pupils by class, staff by position, with
// how many members each holds; `member_type` "" for both.
std::vector<MemberGroup> member_groups(SQLite::Database& db, std::int64_t school_id, const std::string& member_type);

// The members of one group, by name, for their cards.
MemberPage find_group_members(SQLite::Database& db, std::int64_t school_id, const std::string& member_type,
                              const std::string& group, std::int64_t offset, std::int64_t limit);

}  // namespace kawira::domain
