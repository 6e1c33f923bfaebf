#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "repositories/account_repository.hpp"

// What the operations commands change in the accounts: schools' API tokens,
// operators' passwords and whether they may still sign in.
namespace kawira::db {

std::vector<domain::School> all_schools(SQLite::Database& db);
std::vector<domain::OperatorListing> all_operators(SQLite::Database& db, std::int64_t now);

// Operators of the school answering to any of these sign-in names, disabled ones included.
std::vector<std::int64_t> operators_answering(SQLite::Database& db, std::int64_t school_id,
                                              const std::vector<std::string>& logins);

void set_school_token_digest(SQLite::Database& db, std::int64_t school_id, const std::string& digest);
void set_operator_password_hash(SQLite::Database& db, std::int64_t operator_id, const std::string& hash);
void set_operator_disabled(SQLite::Database& db, std::int64_t operator_id, bool disabled);
// Ends every session of the operator, or of the whole school, and raises the
// credentials' version, so a sign-in still under way opens none that answers.
void end_operator_sessions(SQLite::Database& db, std::int64_t operator_id);
void end_school_sessions(SQLite::Database& db, std::int64_t school_id);

}  // namespace kawira::db
