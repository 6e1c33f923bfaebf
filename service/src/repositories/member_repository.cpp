/*
 * Reads and inserts a school's members in SQLite. The member queries share one column list, which
 * leaves the FROM clause to each query, and one function that turns a row into a domain::Member by
 * column position, so the two must change together. The paged lists first settle the order of the
 * matching ids and then read the full columns for the page's rows alone: text searches go through
 * matching_ids and page_of, lists without a search text and lists of a group through read_page.
 */
#include "repositories/member_repository.hpp"

#include "repositories/read_page.hpp"
#include "storage/prepared_statement.hpp"

#include "repositories/like_pattern.hpp"
#include "repositories/search_pages.hpp"
#include "repositories/trigram_query.hpp"

namespace kawira::db {
namespace {

// Positions 0 to 14 are read by member_from, so a column added in the middle shifts those after
// it. Both subqueries need the members table under the alias m. A loan with a fine of 5000, of
// which 2000 is settled, adds 3000 to the total while its fine_paid is 0; COALESCE turns the NULL
// sum of a member without such loans into 0.
constexpr const char* kMemberColumns =
    "SELECT m.id, m.member_type, m.name, m.email, m.nisn, m.nis, m.class_name, m.nip, m.nik, m.job_title, "
    "m.member_code, m.photo_url, m.inactive, "
    "(SELECT COUNT(*) FROM loans l WHERE l.member_id = m.id AND l.status = 'borrowed'), "
    "(SELECT COALESCE(SUM(l.fine_amount - l.fine_settled), 0) FROM loans l WHERE l.member_id = m.id "
    "AND l.fine_paid = 0 AND l.fine_amount > 0) ";
const std::string kMemberSelect = std::string(kMemberColumns) + "FROM members m ";
// Lists are sorted by name on the members' ids alone, and the loan figures
// read only for the page's rows, not for every member that matches.
constexpr const char* kByName = "ORDER BY m.name COLLATE NOCASE, m.id ";
// A pupil's group is the class, a staff member's the position.
constexpr const char* kGroupOf = "(CASE m.member_type WHEN 'student' THEN m.class_name ELSE m.job_title END) ";

// Reads the current row, so the statement must already have stepped onto one. It fits any
// statement that selects kMemberColumns, which lets page_of and read_page take it as their row
// function.
domain::Member member_from(SQLite::Statement& row) {
    domain::Member member;
    member.id = row.getColumn(0).getInt64();
    member.card.member_type = row.getColumn(1).getString();
    member.name = row.getColumn(2).getString();
    member.email = row.getColumn(3).getString();
    member.card.nisn = row.getColumn(4).getString();
    member.card.nis = row.getColumn(5).getString();
    member.class_name = row.getColumn(6).getString();
    member.card.nip = row.getColumn(7).getString();
    member.card.nik = row.getColumn(8).getString();
    member.job_title = row.getColumn(9).getString();
    member.card.member_code = row.getColumn(10).getString();
    member.photo_url = row.getColumn(11).getString();
    member.inactive = row.getColumn(12).getInt() != 0;
    member.active_loans_count = row.getColumn(13).getInt64();
    member.unpaid_fines_total = row.getColumn(14).getInt64();
    return member;
}

}  // namespace

// An id that belongs to another school gives nullopt, the same as an unknown id.
std::optional<domain::Member> find_member(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    PreparedStatement query(db, kMemberSelect + std::string("WHERE m.school_id = ? AND m.id = ?"));
    query.bind(1, school_id);
    query.bind(2, id);
    if (!query.executeStep()) return std::nullopt;
    return member_from(query);
}

// Returns at the first code that finds a member, so the order of the codes decides: with "A1" and
// "B2", B2 is looked up only if A1 finds nobody. An empty code matches nobody because of the ?2 <>
// '' test, and an empty list gives nullopt.
std::optional<domain::Member> find_member_by_codes(SQLite::Database& db, std::int64_t school_id,
                                                   const std::vector<std::string>& codes) {
    // One lookup in the index of every member's codes; the lowest id is its first entry for the code.
    static const std::string sql = kMemberSelect +
                                   "WHERE ?2 <> '' AND m.id = (SELECT min(member_id) FROM member_codes "
                                   "WHERE school_id = ?1 AND code = ?2)";
    PreparedStatement query(db, sql);
    for (const std::string& code : codes) {
        query.bind(1, school_id);
        query.bind(2, code);
        if (query.executeStep()) return member_from(query);
        // SQLite refuses new bindings on a stepped statement until it is reset, so the next round
        // depends on this.
        query.reset();
    }
    return std::nullopt;
}

domain::MemberPage list_members(SQLite::Database& db, std::int64_t school_id, const std::string& member_type,
                                const std::string& search, std::int64_t offset, std::int64_t limit) {
    if (search_indexable(search)) {
        // The trigram index finds the matching members (CROSS JOIN keeps it the outer loop); only
        // they are sorted by name.
        const MatchingIds ids = matching_ids(
            db, "members", SearchQuery{school_id, member_type, search_phrase(search)},
            std::string("SELECT m.id FROM members_search s CROSS JOIN members m ON m.id = s.rowid "
                        "WHERE members_search MATCH ?3 AND m.school_id = ?1 AND (?2 = '' OR m.member_type = ?2) ") +
                kByName);
        // The total is the number of ids, and only the page's ids are read: offset 20 and limit 10
        // take list places 20 to 29. The key from json_each is the place in the array, so ordering
        // by it keeps the name order of the ids.
        return page_of(db, school_id, ids, offset, limit,
                       std::string(kMemberColumns) +
                           "FROM json_each(?2) page CROSS JOIN members m ON m.id = page.value "
                           "WHERE m.school_id = ?1 ORDER BY page.key",
                       member_from);
    }
    // Eight columns are tested against the same ?3, and a match in one is enough. ESCAPE makes a %
    // or _ that follows a backslash in the pattern an ordinary character.
    if (!search.empty()) {
        // One or two characters, which no trigram serves: the school's few thousand members are
        // scanned, and the ids kept as the trigram searches' are (a common letter matches most).
        const MatchingIds ids = matching_ids(
            db, "members", SearchQuery{school_id, member_type, contains_pattern(search)},
            std::string(
                "SELECT m.id FROM members m WHERE m.school_id = ?1 AND (?2 = '' OR m.member_type = ?2) AND "
                "(m.name LIKE ?3 ESCAPE '\\' OR m.nisn LIKE ?3 ESCAPE '\\' OR m.nis LIKE ?3 ESCAPE '\\' OR "
                "m.nip LIKE ?3 ESCAPE '\\' OR m.nik LIKE ?3 ESCAPE '\\' OR m.member_code LIKE ?3 ESCAPE '\\' OR "
                "m.class_name LIKE ?3 ESCAPE '\\' OR m.job_title LIKE ?3 ESCAPE '\\') ") +
                kByName);
        return page_of(db, school_id, ids, offset, limit,
                       std::string(kMemberColumns) +
                           "FROM json_each(?2) page CROSS JOIN members m ON m.id = page.value "
                           "WHERE m.school_id = ?1 ORDER BY page.key",
                       member_from);
    }
    // An empty member_type makes the ?2 = '' test true for every row and so lifts the type filter.
    // The text goes into both the count and the page statement, and its two numbered parameters
    // leave 3 and 4 for the limit and offset.
    const std::string where = "WHERE m.school_id = ?1 AND (?2 = '' OR m.member_type = ?2) ";
    const auto bind_filter = [&](SQLite::Statement& statement) {
        statement.bind(1, school_id);
        statement.bind(2, member_type);
    };
    // The order is given twice: inside to decide which ids fall on the page, outside because a
    // join does not promise to keep the order of its input. The id at the end of kByName settles
    // equal names, so pages do not overlap while the data stays the same.
    return read_page(db, "SELECT COUNT(*) FROM members m " + where,
                     std::string(kMemberColumns) + "FROM (SELECT m.id FROM members m " + where + kByName +
                         "LIMIT ?3 OFFSET ?4) page JOIN members m ON m.id = page.id " + kByName,
                     3, limit, offset, bind_filter, member_from);
}

std::vector<domain::MemberGroup> list_member_groups(SQLite::Database& db, std::int64_t school_id,
                                                    const std::string& member_type) {
    // The first sort term is 0 for students and 1 for others, which puts students first. Groups
    // are formed by exact text, so "7a" and "7A" are two groups; NOCASE ranks them as equal and
    // the plain group_name after it fixes which comes first.
    PreparedStatement query(db, std::string("SELECT m.member_type, ") + kGroupOf +
                                    "AS group_name, COUNT(*) FROM members m "
                                    "WHERE m.school_id = ?1 AND (?2 = '' OR m.member_type = ?2) AND m.inactive = 0 "
                                    "GROUP BY m.member_type, group_name "
                                    "ORDER BY m.member_type <> 'student', group_name COLLATE NOCASE, group_name");
    query.bind(1, school_id);
    query.bind(2, member_type);
    std::vector<domain::MemberGroup> groups;
    while (query.executeStep()) {
        groups.push_back(domain::MemberGroup{query.getColumn(0).getString(), query.getColumn(1).getString(),
                                             query.getColumn(2).getInt64()});
    }
    return groups;
}

// Uses the same group expression and inactive test as list_member_groups, so a group's total
// agrees with its count there. An empty member_type does not mean all types here: it is compared
// as it is.
domain::MemberPage list_group_members(SQLite::Database& db, std::int64_t school_id, const std::string& member_type,
                                      const std::string& group, std::int64_t offset, std::int64_t limit) {
    // Members who left the school get no new card.
    const std::string where =
        std::string("WHERE m.school_id = ?1 AND m.member_type = ?2 AND m.inactive = 0 AND ") + kGroupOf + "= ?3 ";
    const auto bind_filter = [&](SQLite::Statement& statement) {
        statement.bind(1, school_id);
        statement.bind(2, member_type);
        statement.bind(3, group);
    };
    // The filter takes parameters 1 to 3, so the limit is bound at 4 and the offset at 5.
    return read_page(db, "SELECT COUNT(*) FROM members m " + where,
                     std::string(kMemberColumns) + "FROM (SELECT m.id FROM members m " + where + kByName +
                         "LIMIT ?4 OFFSET ?5) page JOIN members m ON m.id = page.id " + kByName,
                     4, limit, offset, bind_filter, member_from);
}

// The inactive column is not set here and gets the table's default. Plain ? marks are numbered
// from left to right, so the bind order must follow the column list.
std::int64_t insert_member(SQLite::Database& db, std::int64_t school_id, const MemberFields& fields) {
    PreparedStatement insert(db,
                             "INSERT INTO members (school_id, member_type, name, email, nisn, nis, class_name, nip, "
                             "nik, job_title, member_code, photo_url) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, school_id);
    insert.bind(2, fields.member_type);
    insert.bind(3, fields.name);
    insert.bind(4, fields.email);
    insert.bind(5, fields.nisn);
    insert.bind(6, fields.nis);
    insert.bind(7, fields.class_name);
    insert.bind(8, fields.nip);
    insert.bind(9, fields.nik);
    insert.bind(10, fields.job_title);
    insert.bind(11, fields.member_code);
    insert.bind(12, fields.photo_url);
    insert.exec();
    return db.getLastInsertRowid();
}

}  // namespace kawira::db
