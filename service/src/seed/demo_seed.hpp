#pragma once

#include <string_view>

#include <SQLiteCpp/Database.h>

#include "domain/calendar.hpp"

namespace kawira::seed {

struct DemoAccount {
    std::string_view school_code;
    std::string_view school_name;
    std::string_view api_token;
    std::string_view login;  // the administrator's e-mail
    std::string_view password;
};

// Fills an empty database with the demo school and a believable library:
// about 400 titles across the ten DDC classes with their copies, 150 pupils,
// 30 staff, loans (some overdue, some returned with fines) and borrow requests
// in every status. The same account and day always give the same data; dates
// are counted back from `today`. Does nothing, and returns false, when the
// database already holds a school.
bool seed_demo_library(SQLite::Database& db, const DemoAccount& account, domain::Date today);

}  // namespace kawira::seed
