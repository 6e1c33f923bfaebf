#pragma once

#include <cstdint>
#include <string>

#include <SQLiteCpp/Database.h>

#include "model/page.hpp"

namespace kawira::domain {

// By name; `member_type` "" for all; `search` matches name, numbers and class or position.
MemberPage find_members(SQLite::Database& db, std::int64_t school_id, const std::string& member_type,
                        const std::string& search, std::int64_t offset, std::int64_t limit);

}  // namespace kawira::domain
