#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <SQLiteCpp/Database.h>

#include "model/calendar.hpp"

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

// A large school for measuring the service against.
struct LargeSchoolSize {
    std::int64_t titles = 100000;  // about 2.5 copies each
    std::int64_t members = 5000;   // one in sixteen staff, the rest pupils
    std::int64_t loans = 1000000;  // over the past five years
};

// A large school of `titles` titles with members and loans in the full size's proportions.
LargeSchoolSize large_school_of_titles(std::int64_t titles);

// The large school's code beside the demo school's: "<demo code>-BESAR".
std::string large_school_code(std::string_view demo_code);

// Adds a school of the given size with the account's code, name, API token
// and administrator: titles across the ten DDC classes with their copies
// (inventory numbers INV-…, a few well-known books among them), pupils with
// NIS 26xxxxx and codes SIS-Bxxxxx, staff with codes PEG-Bxxxxx, and loans
// spread over the past five years: most returned (some late, fines mostly
// paid), some still out and some of those overdue. Deterministic for the
// same size and day; dates are counted back from `today`.
void seed_large_school(SQLite::Database& db, const DemoAccount& account, domain::Date today,
                       const LargeSchoolSize& size);

}  // namespace kawira::seed
