/*
 * Gives administration a view across schools and the writes that change credentials. The setters
 * each issue a single one-column update; raising credentials_version and deleting session rows is
 * left to the two end_ functions, so a caller that changes a password or token calls those as well
 * when open sessions must stop. The operator listing counts sessions by the same versions, so its
 * figure drops as soon as a version is raised. No function here opens a transaction, so one that
 * must cover several calls belongs to the caller.
 */
#include "repositories/account_admin.hpp"

#include <SQLiteCpp/Statement.h>

namespace kawira::db {

std::vector<domain::School> all_schools(SQLite::Database& db) {
    SQLite::Statement query(db, "SELECT id, code, name, api_token_digest, time_zone FROM schools ORDER BY code");
    std::vector<domain::School> schools;
    while (query.executeStep()) {
        // A NULL time zone becomes an empty string, which stands for a school without a zone of
        // its own.
        schools.push_back(domain::School{query.getColumn(0).getInt64(), query.getColumn(1).getString(),
                                         query.getColumn(2).getString(), query.getColumn(3).getString(),
                                         query.getColumn(4).isNull() ? "" : query.getColumn(4).getString()});
    }
    return schools;
}

std::vector<domain::OperatorListing> all_operators(SQLite::Database& db, std::int64_t now) {
    // The subquery counts only sessions that would still answer: a disabled operator shows 0, and
    // a session whose expires_at equals now is already over.
    SQLite::Statement query(db,
                            "SELECT o.id, s.code, o.name, o.email, o.nip, o.username, o.role, o.disabled, "
                            "(SELECT COUNT(*) FROM sessions se WHERE se.operator_id = o.id AND se.expires_at > ?1 "
                            "AND o.disabled = 0 AND se.operator_version = o.credentials_version "
                            "AND se.school_version = s.credentials_version) "
                            "FROM operators o JOIN schools s ON s.id = o.school_id ORDER BY s.code, o.id");
    query.bind(1, now);
    std::vector<domain::OperatorListing> operators;
    while (query.executeStep()) {
        operators.push_back(domain::OperatorListing{
            query.getColumn(0).getInt64(), query.getColumn(1).getString(), query.getColumn(2).getString(),
            query.getColumn(3).getString(), query.getColumn(4).getString(), query.getColumn(5).getString(),
            query.getColumn(6).getString(), query.getColumn(7).getInt() != 0, query.getColumn(8).getInt64()});
    }
    return operators;
}

std::vector<std::int64_t> operators_answering(SQLite::Database& db, std::int64_t school_id,
                                              const std::vector<std::string>& logins) {
    SQLite::Statement query(db,
                            "SELECT id FROM operators WHERE school_id = ?1 AND "
                            "(lower(email) = lower(?2) OR nip = ?2 OR username = ?2) ORDER BY id");
    std::vector<std::int64_t> ids;
    for (const std::string& login : logins) {
        // An empty name would match the operators whose e-mail, NIP or username is stored as an
        // empty string.
        if (login.empty()) continue;
        query.bind(1, school_id);
        query.bind(2, login);
        while (query.executeStep()) ids.push_back(query.getColumn(0).getInt64());
        // The statement is reused for the next name, and SQLite refuses new bindings until it is
        // reset.
        query.reset();
    }
    // An operator who answers to two of the names is in the list twice, since each name is looked
    // up by itself.
    return ids;
}

void set_school_token_digest(SQLite::Database& db, std::int64_t school_id, const std::string& digest) {
    SQLite::Statement update(db, "UPDATE schools SET api_token_digest = ? WHERE id = ?");
    update.bind(1, digest);
    update.bind(2, school_id);
    update.exec();
}

void set_operator_password_hash(SQLite::Database& db, std::int64_t operator_id, const std::string& hash) {
    SQLite::Statement update(db, "UPDATE operators SET password_hash = ? WHERE id = ?");
    update.bind(1, hash);
    update.bind(2, operator_id);
    update.exec();
}

void set_operator_disabled(SQLite::Database& db, std::int64_t operator_id, bool disabled) {
    SQLite::Statement update(db, "UPDATE operators SET disabled = ? WHERE id = ?");
    update.bind(1, disabled ? 1 : 0);
    update.bind(2, operator_id);
    update.exec();
}

void end_operator_sessions(SQLite::Database& db, std::int64_t operator_id) {
    // The number is raised before the rows go. A sign-in that read version 4 and stores its
    // session after the delete carries 4 against the operator's 5, so find_live_session passes it
    // over.
    SQLite::Statement raise(db, "UPDATE operators SET credentials_version = credentials_version + 1 WHERE id = ?");
    raise.bind(1, operator_id);
    raise.exec();
    SQLite::Statement remove(db, "DELETE FROM sessions WHERE operator_id = ?");
    remove.bind(1, operator_id);
    remove.exec();
}

void end_school_sessions(SQLite::Database& db, std::int64_t school_id) {
    // The school's number is compared separately from the operator's, so one update here covers
    // all its operators without touching their rows.
    SQLite::Statement raise(db, "UPDATE schools SET credentials_version = credentials_version + 1 WHERE id = ?");
    raise.bind(1, school_id);
    raise.exec();
    SQLite::Statement remove(db, "DELETE FROM sessions WHERE school_id = ?");
    remove.bind(1, school_id);
    remove.exec();
}

}  // namespace kawira::db
