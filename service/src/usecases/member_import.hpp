#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include <SQLiteCpp/Database.h>

#include "model/member_import.hpp"

namespace kawira::domain {

struct MemberImportRequest {
    std::string school_code;
    bool mark_missing_left = false;  // members of the list's kinds that it does not name become inactive
    bool dry_run = false;            // plan only; nothing is written
};

// Called as the plan is written: how many of its changes are written, of how many.
using ImportProgress = std::function<void(std::size_t written, std::size_t total)>;

struct MemberImportOutcome {
    MemberImportPlan plan;
    bool written = false;  // false on a dry run or when the plan has faults
};

// Brings the school's members in line with its list: the plan is made and,
// when no row has a fault, written, all in one write transaction.
MemberImportOutcome import_members(SQLite::Database& db, const MemberList& list, const MemberImportRequest& request,
                                   const ImportProgress& progress);

}  // namespace kawira::domain
