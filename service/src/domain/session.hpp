#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include <SQLiteCpp/Database.h>

#include "db/account_repository.hpp"
#include "security/sign_in_throttle.hpp"

namespace kawira::domain {

// The school's identifier and API token, as a workstation sends them.
struct SchoolCredentials {
    std::string code;
    std::string api_token;
};

struct SignInRequest {
    std::string peer;  // the workstation's address, counted apart from the login
    SchoolCredentials school;
    std::string login;     // e-mail, NIP or username
    std::string password;  // "" when none was sent
};

struct SignedIn {
    std::string token;  // shown once; only its digest is kept
    db::Operator operator_account;
    db::School school;
};

// The school whose credentials these are; an unknown code and a wrong token
// are refused alike (unauthorized).
db::School authenticate_school(SQLite::Database& db, const SchoolCredentials& credentials);

// A sign-in the throttle holds back: the seconds until the next may be made.
struct SignInHeldBack {
    std::int64_t wait_seconds = 0;
};

// What refused sign-ins of a login are counted against: the operator it names
// (every alias of one operator shares one count), else the login's text in any
// case, within the school.
std::string sign_in_key(std::int64_t school_id, const std::optional<db::Operator>& op, std::string_view login);

// Checks the school, then the operator's password, and opens a session of
// `session_seconds`. A refusal counts against the operator only once the
// school's API token has been verified, and each check of a password is
// counted before it starts.
std::variant<SignedIn, SignInHeldBack> sign_in(SQLite::Database& db, security::SignInThrottle& throttle,
                                               const SignInRequest& request, std::int64_t session_seconds);

}  // namespace kawira::domain
