/*
 * Reads a school's members for comparison with an incoming list and writes the outcome back: new
 * members, changed ones and those to be made inactive. The ids that school_members returns are
 * what the update and the deactivation take. No member is deleted, and each write is its own
 * statement without a transaction, so keeping a whole list together is up to the caller.
 */
#include "repositories/member_list_repository.hpp"

#include "storage/prepared_statement.hpp"

namespace kawira::db {

// Fields are read by position, so the SELECT list and the numbers below must change together.
// Inactive members come along so that one who is back on the list can be matched to the old row.
std::vector<domain::KnownMember> school_members(SQLite::Database& db, std::int64_t school_id) {
    PreparedStatement query(db,
                            "SELECT id, member_type, name, nisn, nis, class_name, nip, nik, gender, email, job_title, "
                            "member_code, inactive FROM members WHERE school_id = ? ORDER BY id");
    query.bind(1, school_id);
    std::vector<domain::KnownMember> members;
    while (query.executeStep()) {
        domain::KnownMember member;
        member.id = query.getColumn(0).getInt64();
        member.entry.member_type = query.getColumn(1).getString();
        member.entry.name = query.getColumn(2).getString();
        member.entry.nisn = query.getColumn(3).getString();
        member.entry.nis = query.getColumn(4).getString();
        member.entry.class_name = query.getColumn(5).getString();
        member.entry.nip = query.getColumn(6).getString();
        member.entry.nik = query.getColumn(7).getString();
        member.entry.gender = query.getColumn(8).getString();
        member.entry.email = query.getColumn(9).getString();
        member.entry.job_title = query.getColumn(10).getString();
        member.member_code = query.getColumn(11).getString();
        member.inactive = query.getColumn(12).getInt() != 0;
        // Moved, as the loop makes a fresh member for each row.
        members.push_back(std::move(member));
    }
    return members;
}

// The inactive mark is not named and takes the table's default. The member code comes from the
// addition, not from the list entry.
void insert_listed_member(SQLite::Database& db, std::int64_t school_id, const domain::MemberAddition& member) {
    PreparedStatement insert(db,
                             "INSERT INTO members (school_id, member_type, name, nisn, nis, class_name, nip, nik, "
                             "gender, email, job_title, member_code) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const domain::MemberEntry& entry = member.entry;
    insert.bind(1, school_id);
    insert.bind(2, entry.member_type);
    insert.bind(3, entry.name);
    insert.bind(4, entry.nisn);
    insert.bind(5, entry.nis);
    insert.bind(6, entry.class_name);
    insert.bind(7, entry.nip);
    insert.bind(8, entry.nik);
    insert.bind(9, entry.gender);
    insert.bind(10, entry.email);
    insert.bind(11, entry.job_title);
    insert.bind(12, member.member_code);
    insert.exec();
}

// Overwrites all nine fields, empty ones included, so the entry must be complete. Member type and
// member code are not in the statement and stay as they were.
void update_listed_member(SQLite::Database& db, std::int64_t school_id, const domain::MemberUpdate& member) {
    PreparedStatement update(db,
                             "UPDATE members SET name = ?, nisn = ?, nis = ?, class_name = ?, nip = ?, nik = ?, "
                             "gender = ?, email = ?, job_title = ?, inactive = 0 WHERE school_id = ? AND id = ?");
    const domain::MemberEntry& entry = member.entry;
    update.bind(1, entry.name);
    update.bind(2, entry.nisn);
    update.bind(3, entry.nis);
    update.bind(4, entry.class_name);
    update.bind(5, entry.nip);
    update.bind(6, entry.nik);
    update.bind(7, entry.gender);
    update.bind(8, entry.email);
    update.bind(9, entry.job_title);
    // The school is checked beside the id, so an id from another school changes no row.
    update.bind(10, school_id);
    update.bind(11, member.id);
    update.exec();
}

// Can be repeated without further effect, and update_listed_member undoes it.
void set_member_inactive(SQLite::Database& db, std::int64_t school_id, std::int64_t member_id) {
    PreparedStatement update(db, "UPDATE members SET inactive = 1 WHERE school_id = ? AND id = ?");
    update.bind(1, school_id);
    update.bind(2, member_id);
    update.exec();
}

}  // namespace kawira::db
