#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/accounts.hpp"

// The operations on the accounts: schools, their API tokens, operators and
// their passwords. Each refusal is a DomainError whose text the operations
// command prints as it is.
namespace kawira::domain {

// What is asked for the password only once the rest was checked, so an
// operator never types one for nothing.
using PasswordPrompt = std::function<std::string()>;

// Registers the school; returns its API token, shown once (only its digest is kept).
std::string add_school(SQLite::Database& db, const std::string& code, const std::string& name);

struct OperatorEntry {
    std::string school_code;
    std::string name;
    std::string email;
    std::string nip;
    std::string username;
    std::string role;
};

void add_operator(SQLite::Database& db, const OperatorEntry& entry, const PasswordPrompt& new_password);

// The operator's new password; whoever knew the old one is signed out.
void change_password(SQLite::Database& db, const std::string& school_code, const std::string& login,
                     const PasswordPrompt& new_password);

// A new API token for the school (returned, shown once); the sessions opened with the old one end with it.
std::string rotate_school_token(SQLite::Database& db, const std::string& school_code);

void disable_operator(SQLite::Database& db, const std::string& school_code, const std::string& login);

// The IANA zone the school's day is counted in.
void change_school_time_zone(SQLite::Database& db, const std::string& school_code, const std::string& time_zone);

// Ends the sessions of one operator of the school, or of all when `login` is "".
void end_sessions(SQLite::Database& db, const std::string& school_code, const std::string& login);

struct AccountListing {
    std::vector<School> schools;
    std::vector<OperatorListing> operators;
};

AccountListing list_accounts(SQLite::Database& db);

}  // namespace kawira::domain
