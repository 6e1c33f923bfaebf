/*
 * Stores and looks up the schools, operators and sessions behind sign-in. Sessions hang on two
 * version numbers: find_credential_versions reads them, insert_session stores them with the
 * session, and find_live_session accepts the session only while the school and the operator still
 * have the same numbers. School lookups share one column list and one row reader, as operator
 * lookups share a reader, so a change to the order of columns must be made on both sides. A lookup
 * that matches nothing returns an empty optional, not an error.
 */
#include "repositories/account_repository.hpp"

#include "storage/prepared_statement.hpp"

#include "model/calendar.hpp"

namespace kawira::db {
namespace {

// Expects the row to have the columns of kSchoolColumns in that order. A NULL time zone is read as
// an empty string, the reverse of what insert_school writes.
domain::School school_from(SQLite::Statement& row) {
    return domain::School{row.getColumn(0).getInt64(), row.getColumn(1).getString(), row.getColumn(2).getString(),
                          row.getColumn(3).getString(), row.getColumn(4).isNull() ? "" : row.getColumn(4).getString()};
}

// Ends in a blank, so that the callers can append their WHERE or ORDER BY directly.
constexpr const char* kSchoolColumns = "SELECT id, code, name, api_token_digest, time_zone FROM schools ";

// A row of the operator columns both operator lookups select, in their order.
domain::Operator operator_from(SQLite::Statement& row) {
    return domain::Operator{row.getColumn(0).getInt64(),  row.getColumn(1).getInt64(),  row.getColumn(2).getString(),
                            row.getColumn(3).getString(), row.getColumn(4).getString(), row.getColumn(5).getString(),
                            row.getColumn(6).getString(), row.getColumn(7).getString()};
}

}  // namespace

std::optional<domain::School> find_school_by_code(SQLite::Database& db, const std::string& code) {
    PreparedStatement query(db, std::string(kSchoolColumns) + "WHERE code = ?");
    query.bind(1, code);
    if (!query.executeStep()) return std::nullopt;
    return school_from(query);
}

std::optional<domain::School> find_school(SQLite::Database& db, std::int64_t id) {
    PreparedStatement query(db, std::string(kSchoolColumns) + "WHERE id = ?");
    query.bind(1, id);
    if (!query.executeStep()) return std::nullopt;
    return school_from(query);
}

std::int64_t count_schools(SQLite::Database& db) {
    return db.execAndGet("SELECT COUNT(*) FROM schools").getInt64();
}

std::int64_t insert_school(SQLite::Database& db, const domain::School& school) {
    PreparedStatement insert(db, "INSERT INTO schools (code, name, api_token_digest, time_zone) VALUES (?, ?, ?, ?)");
    insert.bind(1, school.code);
    insert.bind(2, school.name);
    insert.bind(3, school.api_token_digest);
    // An empty zone is stored as NULL, which is what bind with an index alone does.
    // find_school_time_zone depends on it, as it tells a school without a zone by IS NOT NULL.
    if (school.time_zone.empty()) {
        insert.bind(4);
    } else {
        insert.bind(4, school.time_zone);
    }
    insert.exec();
    // The id is the connection's last inserted row, so it has to be read before anything else is
    // inserted there.
    return db.getLastInsertRowid();
}

std::optional<std::string> find_school_time_zone(SQLite::Database& db, std::int64_t school_id) {
    // The NULL test sits in the query, so a row that comes back always has a zone to read.
    PreparedStatement query(db, "SELECT time_zone FROM schools WHERE id = ? AND time_zone IS NOT NULL");
    query.bind(1, school_id);
    if (!query.executeStep()) return std::nullopt;
    return query.getColumn(0).getString();
}

void set_school_time_zone(SQLite::Database& db, std::int64_t school_id, const std::string& time_zone) {
    PreparedStatement update(db, "UPDATE schools SET time_zone = ? WHERE id = ?");
    update.bind(1, time_zone);
    update.bind(2, school_id);
    update.exec();
}

std::optional<domain::Operator> find_operator_by_login(SQLite::Database& db, std::int64_t school_id,
                                                       const std::string& login) {
    // One text is compared with three columns, so it may fit more than one operator, say the NIP
    // of one and the username of another; the lowest id then wins. SQLite's built-in lower() folds
    // ASCII letters only.
    PreparedStatement query(
        db,
        "SELECT id, school_id, name, email, nip, username, password_hash, role FROM operators "
        "WHERE school_id = ?1 AND disabled = 0 AND (lower(email) = lower(?2) OR nip = ?2 OR username = ?2) "
        "ORDER BY id LIMIT 1");
    query.bind(1, school_id);
    query.bind(2, login);
    if (!query.executeStep()) return std::nullopt;
    return operator_from(query);
}

std::optional<domain::Operator> find_operator(SQLite::Database& db, std::int64_t school_id, std::int64_t id) {
    // Unlike the lookup by login this one also finds a disabled operator, so a result does not
    // show that the operator may still sign in. The school is part of the condition, so an id from
    // another school finds nothing.
    PreparedStatement query(db,
                            "SELECT id, school_id, name, email, nip, username, password_hash, role FROM operators "
                            "WHERE school_id = ? AND id = ?");
    query.bind(1, school_id);
    query.bind(2, id);
    if (!query.executeStep()) return std::nullopt;
    return operator_from(query);
}

// The id in op is ignored and the new one returned. The disabled flag and credentials_version are
// not among the columns, so they start at the table's defaults.
std::int64_t insert_operator(SQLite::Database& db, const domain::Operator& op) {
    PreparedStatement insert(db,
                             "INSERT INTO operators (school_id, name, email, nip, username, password_hash, role) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, op.school_id);
    insert.bind(2, op.name);
    insert.bind(3, op.email);
    insert.bind(4, op.nip);
    insert.bind(5, op.username);
    insert.bind(6, op.password_hash);
    insert.bind(7, op.role);
    insert.exec();
    return db.getLastInsertRowid();
}

std::optional<domain::CredentialVersions> find_credential_versions(SQLite::Database& db, std::int64_t school_id,
                                                                   std::int64_t operator_id) {
    // Both numbers come from one statement, so they belong to the same moment. The join also
    // checks that the operator is of that school.
    PreparedStatement query(db,
                            "SELECT s.credentials_version, o.credentials_version FROM schools s "
                            "JOIN operators o ON o.school_id = s.id WHERE s.id = ? AND o.id = ? AND o.disabled = 0");
    query.bind(1, school_id);
    query.bind(2, operator_id);
    if (!query.executeStep()) return std::nullopt;
    return domain::CredentialVersions{query.getColumn(0).getInt64(), query.getColumn(1).getInt64()};
}

// Stores the versions it is handed and does not read them again. If credentials change between
// find_credential_versions and this call, the session keeps the older numbers and
// find_live_session never returns it.
void insert_session(SQLite::Database& db, const std::string& token_digest, const domain::Session& session,
                    const domain::CredentialVersions& versions, std::int64_t expires_at) {
    PreparedStatement insert(db,
                             "INSERT INTO sessions (token_digest, operator_id, school_id, created_at, expires_at, "
                             "school_version, operator_version) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, token_digest);
    insert.bind(2, session.operator_id);
    insert.bind(3, session.school_id);
    insert.bind(4, domain::now_iso_timestamp());
    insert.bind(5, expires_at);
    insert.bind(6, versions.school);
    insert.bind(7, versions.operator_account);
    insert.exec();
}

std::optional<domain::Session> find_live_session(SQLite::Database& db, const std::string& token_digest,
                                                 std::int64_t now) {
    // The versions are compared in the query itself, so raising either number ends the sessions
    // opened before it even while their rows remain.
    PreparedStatement query(db,
                            "SELECT se.operator_id, se.school_id FROM sessions se "
                            "JOIN operators o ON o.id = se.operator_id JOIN schools s ON s.id = se.school_id "
                            "WHERE se.token_digest = ? AND se.expires_at > ? AND o.disabled = 0 "
                            "AND o.credentials_version = se.operator_version "
                            "AND s.credentials_version = se.school_version");
    query.bind(1, token_digest);
    query.bind(2, now);
    if (!query.executeStep()) return std::nullopt;
    return domain::Session{query.getColumn(0).getInt64(), query.getColumn(1).getInt64()};
}

void delete_expired_sessions(SQLite::Database& db, std::int64_t now) {
    // The exact opposite of the test in find_live_session: with expires_at 1000 and now 1000 the
    // session is no longer live and is deleted here, so no live session is lost.
    PreparedStatement remove(db, "DELETE FROM sessions WHERE expires_at <= ?");
    remove.bind(1, now);
    remove.exec();
}

}  // namespace kawira::db

namespace kawira::db {

std::optional<domain::School> sole_school(SQLite::Database& db) {
    // Two rows are enough to tell one school from several, so the rest are not read.
    PreparedStatement query(db, std::string(kSchoolColumns) + "ORDER BY id LIMIT 2");
    if (!query.executeStep()) return std::nullopt;
    // Copied out before the next step, which moves the statement off this row.
    domain::School school = school_from(query);
    if (query.executeStep()) return std::nullopt;
    return school;
}

}  // namespace kawira::db
