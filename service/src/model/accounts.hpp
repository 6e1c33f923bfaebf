#pragma once

#include <cstdint>
#include <string>

namespace kawira::domain {

struct School {
    std::int64_t id = 0;
    std::string code;
    std::string name;
    std::string api_token_digest;
    std::string time_zone;  // IANA name; "" for the service's default
};

struct Operator {
    std::int64_t id = 0;
    std::int64_t school_id = 0;
    std::string name;
    std::string email;
    std::string nip;
    std::string username;
    std::string password_hash;
    std::string role;
};

struct Session {
    std::int64_t operator_id = 0;
    std::int64_t school_id = 0;
};

// The versions of a school's and an operator's credentials; each change of
// them (API token, password, disabling, ended sessions) raises one.
struct CredentialVersions {
    std::int64_t school = 0;
    std::int64_t operator_account = 0;

    bool operator==(const CredentialVersions&) const = default;
};

struct OperatorListing {
    std::int64_t id = 0;
    std::string school_code;
    std::string name;
    std::string email;
    std::string nip;
    std::string username;
    std::string role;
    bool disabled = false;
    std::int64_t open_sessions = 0;  // live sessions, as a lookup would still answer them
};

}  // namespace kawira::domain
