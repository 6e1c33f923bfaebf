#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <SQLiteCpp/Database.h>

#include "model/accounts.hpp"
#include "usecases/sign_in_throttle.hpp"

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
    domain::Operator operator_account;
    domain::School school;
};

// The school whose credentials these are; an unknown code and a wrong token
// are refused alike (unauthorized).
domain::School authenticate_school(SQLite::Database& db, const SchoolCredentials& credentials);

// The live session of an operator's bearer token; `school_id_text`, the
// school a workstation names, must be the session's when it is given.
Session authenticate_operator(SQLite::Database& db, std::string_view token, std::string_view school_id_text);

// A sign-in the throttle holds back: the seconds until the next may be made.
struct SignInHeldBack {
    std::int64_t wait_seconds = 0;
};

// What refused sign-ins of a login are counted against within its school: the
// operator it names (every alias of one operator shares one count), else the
// login's text in any case.
std::string sign_in_key(const std::optional<domain::Operator>& op, std::string_view login);

// Checks the school, then the operator's password, and opens a session of
// `session_seconds`. A refusal counts against the operator only once the
// school's API token has been verified, and each check of a password is
// counted before it starts.
std::variant<SignedIn, SignInHeldBack> sign_in(SQLite::Database& db, const SignInThrottle& throttle,
                                               const SignInRequest& request, std::int64_t session_seconds);

}  // namespace kawira::domain
