/*
 * Lists, finds, creates and decides the borrow requests of a school's members. Full reads join the
 * member's name and card to the request and go through one row function, while the title's text
 * comes from the request itself, where insert_request copied it. A request's decision is a change
 * of status stamped with the current time.
 */
#include "repositories/request_repository.hpp"

#include "repositories/read_page.hpp"
#include "storage/prepared_statement.hpp"

#include "model/calendar.hpp"

namespace kawira::db {
namespace {

constexpr const char* kRequestSelect =
    "SELECT r.id, r.created_at, r.member_id, m.name, m.member_type, r.title_id, r.book_title, r.call_number, "
    "r.notes, r.status, m.nisn, m.nis, m.nip, m.nik, m.member_code, r.decided_at "
    "FROM borrow_requests r JOIN members m ON m.id = r.member_id ";

domain::BorrowRequest request_from(SQLite::Statement& row) {
    domain::BorrowRequest request;
    request.id = row.getColumn(0).getInt64();
    request.created_at = row.getColumn(1).getString();
    request.member_id = row.getColumn(2).getInt64();
    request.member_name = row.getColumn(3).getString();
    // The values fill the card by position: member type, NISN, NIS, NIP, NIK, member code. All are
    // strings, so a changed field order in MemberCard would still compile and mix them up.
    request.member_card =
        domain::MemberCard{row.getColumn(4).getString(),  row.getColumn(10).getString(), row.getColumn(11).getString(),
                           row.getColumn(12).getString(), row.getColumn(13).getString(), row.getColumn(14).getString()};
    // getInt64 would turn a NULL into 0, so the field is set only when the request still has a
    // title id.
    if (!row.getColumn(5).isNull()) request.title_id = row.getColumn(5).getInt64();
    request.book_title = row.getColumn(6).getString();
    request.call_number = row.getColumn(7).getString();
    request.notes = row.getColumn(8).getString();
    request.status = row.getColumn(9).getString();
    if (!row.getColumn(15).isNull()) request.decided_at = row.getColumn(15).getString();
    return request;
}

}  // namespace

domain::RequestPage list_requests(SQLite::Database& db, std::int64_t school_id, const std::string& status,
                                  std::int64_t offset, std::int64_t limit) {
    const std::string where = "WHERE r.school_id = ?1 AND (?2 = '' OR r.status = ?2) ";
    const auto bind_filter = [&](SQLite::Statement& statement) {
        statement.bind(1, school_id);
        statement.bind(2, status);
    };
    // The id settles requests made at the same created_at, which keeps the order of the pages
    // steady. The count needs no member columns and leaves out the join.
    return read_page(db, "SELECT COUNT(*) FROM borrow_requests r " + where,
                     kRequestSelect + where + "ORDER BY r.created_at DESC, r.id DESC LIMIT ?3 OFFSET ?4", 3, limit,
                     offset, bind_filter, request_from);
}

std::optional<domain::BorrowRequest> find_request(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    PreparedStatement query(db, kRequestSelect + std::string("WHERE r.school_id = ? AND r.id = ?"));
    query.bind(1, school_id);
    query.bind(2, id);
    if (!query.executeStep()) return std::nullopt;
    return request_from(query);
}

// Reads the status alone, without the member join of find_request; nullopt means that the school
// has no such request.
std::optional<std::string> request_status(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    PreparedStatement query(db, "SELECT status FROM borrow_requests WHERE school_id = ? AND id = ?");
    query.bind(1, school_id);
    query.bind(2, id);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getString();
}

// The row is matched by id alone, so the caller settles beforehand that the request is the
// school's, as request_status can tell. Each call overwrites decided_at, whatever the status.
void set_request_status(SQLite::Database& db, std::int64_t id, const std::string& status) {
    PreparedStatement update(db, "UPDATE borrow_requests SET status = ?, decided_at = ? WHERE id = ?");
    update.bind(1, status);
    update.bind(2, domain::now_iso_timestamp());
    update.bind(3, id);
    update.exec();
}

// The row is built from the titles row with id ?3, whose title and call number are copied, so
// later edits of the title leave the request as it was made.
std::int64_t insert_request(SQLite::Database& db, const NewBorrowRequest& request) {
    PreparedStatement insert(db,
                             "INSERT INTO borrow_requests (school_id, member_id, title_id, book_title, call_number, "
                             "notes, status, created_at) SELECT ?1, ?2, t.id, t.title, t.call_number, ?4, ?5, ?6 "
                             "FROM titles t WHERE t.id = ?3");
    insert.bind(1, request.school_id);
    insert.bind(2, request.member_id);
    insert.bind(3, request.title_id);
    insert.bind(4, request.notes);
    insert.bind(5, request.status);
    insert.bind(6, request.created_at);
    insert.exec();
    return db.getLastInsertRowid();
}

}  // namespace kawira::db
