/*
 * Hands member reads straight to the repository with no checks of its own, so types, search text,
 * offsets and limits arrive there just as the caller gave them.
 */
#include "usecases/members.hpp"

#include "repositories/member_repository.hpp"

namespace kawira::domain {

MemberPage find_members(SQLite::Database& db, std::int64_t school_id, const std::string& member_type,
                        const std::string& search, std::int64_t offset, std::int64_t limit) {
    return db::list_members(db, school_id, member_type, search, offset, limit);
}

std::vector<MemberGroup> member_groups(SQLite::Database& db, std::int64_t school_id, const std::string& member_type) {
    return db::list_member_groups(db, school_id, member_type);
}

// `group` is a class for pupils or a position for staff, the same grouping `member_groups` counts
// by.
MemberPage find_group_members(SQLite::Database& db, std::int64_t school_id, const std::string& member_type,
                              const std::string& group, std::int64_t offset, std::int64_t limit) {
    return db::list_group_members(db, school_id, member_type, group, offset, limit);
}

}  // namespace kawira::domain
