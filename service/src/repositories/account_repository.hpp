#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <SQLiteCpp/Database.h>

#include "model/accounts.hpp"

namespace kawira::db {

std::optional<domain::School> find_school_by_code(SQLite::Database& db, const std::string& code);
std::optional<domain::School> find_school(SQLite::Database& db, std::int64_t id);
std::int64_t count_schools(SQLite::Database& db);
std::int64_t insert_school(SQLite::Database& db, const domain::School& school);
// The school's own time zone; none when it has none (or there is no such school).
std::optional<std::string> find_school_time_zone(SQLite::Database& db, std::int64_t school_id);
void set_school_time_zone(SQLite::Database& db, std::int64_t school_id, const std::string& time_zone);

// Sign-in name: e-mail (any case), NIP or username, within one school; a
// disabled operator is not found.
std::optional<domain::Operator> find_operator_by_login(SQLite::Database& db, std::int64_t school_id,
                                                       const std::string& login);
std::int64_t insert_operator(SQLite::Database& db, const domain::Operator& op);
// The operator behind a session: its name for the records it writes, its role for what it may change.
std::optional<domain::Operator> find_operator(SQLite::Database& db, std::int64_t school_id, std::int64_t id);

// The versions now, for an operator of the school who is not disabled; none otherwise.
std::optional<domain::CredentialVersions> find_credential_versions(SQLite::Database& db, std::int64_t school_id,
                                                                   std::int64_t operator_id);
void insert_session(SQLite::Database& db, const std::string& token_digest, const domain::Session& session,
                    const domain::CredentialVersions& versions, std::int64_t expires_at);
// A session that has not expired, of an operator who is not disabled, opened
// under the credentials as they still stand.
std::optional<domain::Session> find_live_session(SQLite::Database& db, const std::string& token_digest,
                                                 std::int64_t now);
void delete_expired_sessions(SQLite::Database& db, std::int64_t now);

}  // namespace kawira::db

namespace kawira::db {

// The school of a single-school installation; none when there are zero or several.
std::optional<domain::School> sole_school(SQLite::Database& db);

}  // namespace kawira::db
