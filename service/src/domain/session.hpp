#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
    std::string throttle_key;  // see sign_in_key
    std::string peer;          // the workstation's address, counted apart from the login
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

// What refused sign-ins are counted against: the school and the login name as
// sent, in any case.
std::string sign_in_key(std::string_view school_code, std::string_view login);

// Checks the school, then the operator's password, counting each refusal in
// the throttle, and opens a session of `session_seconds`. The caller has
// already turned away an attempt the throttle holds back.
SignedIn sign_in(SQLite::Database& db, security::SignInThrottle& throttle, const SignInRequest& request,
                 std::int64_t session_seconds);

}  // namespace kawira::domain
