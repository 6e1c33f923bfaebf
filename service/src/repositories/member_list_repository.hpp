#pragma once

#include <cstdint>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/member_import.hpp"

// The statements of bringing in a school's member list.
namespace kawira::db {

// Every member of the school, active or not, as the list's rules compare them.
std::vector<domain::KnownMember> school_members(SQLite::Database& db, std::int64_t school_id);

void insert_listed_member(SQLite::Database& db, std::int64_t school_id, const domain::MemberAddition& member);

// Keeps the entry's fields and makes the member active again.
void update_listed_member(SQLite::Database& db, std::int64_t school_id, const domain::MemberUpdate& member);

// The member stays, with their loans and fines, but may borrow no more.
void set_member_inactive(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id);

}  // namespace kawira::db
