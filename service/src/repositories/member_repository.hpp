#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>
#include "model/library_records.hpp"
#include "model/page.hpp"

namespace kawira::db {

struct MemberFields {
    std::string member_type;  // "student" or "employee"
    std::string name;
    std::string email;
    std::string nisn;
    std::string nis;
    std::string class_name;
    std::string nip;
    std::string nik;
    std::string job_title;
    std::string member_code;
    std::string photo_url;
};

// The member, with the count of loans out and the unpaid fines.
std::optional<domain::Member> find_member(SQLite::Database& db, std::int64_t school_id, std::int64_t id);

// First member whose NISN, NIS, NIP, NIK or member code equals one of the codes
// (the codes are tried in order).
std::optional<domain::Member> find_member_by_codes(SQLite::Database& db, std::int64_t school_id,
                                                   const std::vector<std::string>& codes);

// By name; `member_type` empty for all; `search` matches name, numbers and class or position.
domain::MemberPage list_members(SQLite::Database& db, std::int64_t school_id, const std::string& member_type,
                                const std::string& search, std::int64_t offset, std::int64_t limit);

// Pupils by class and staff by position, pupils first; `member_type` empty for both.
std::vector<domain::MemberGroup> list_member_groups(SQLite::Database& db, std::int64_t school_id,
                                                    const std::string& member_type);

// The members of one group of `list_member_groups`, by name.
domain::MemberPage list_group_members(SQLite::Database& db, std::int64_t school_id, const std::string& member_type,
                                      const std::string& group, std::int64_t offset, std::int64_t limit);

std::int64_t insert_member(SQLite::Database& db, std::int64_t school_id, const MemberFields& fields);

}  // namespace kawira::db
