#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "model/library_settings.hpp"

namespace kawira::domain {

// Rules to store, each by its key of kSettingRules, already within its range.
using SettingChanges = std::vector<std::pair<std::string_view, std::int64_t>>;

// The school's rules with the revision they carry, and the zone its day is
// counted in (set on the serving PC, shown beside the rules).
struct VersionedSettings {
    LibrarySettings rules;
    std::int64_t version = 1;
    std::string time_zone;
};

struct SettingsChange {
    std::int64_t operator_id = 0;
    // The revision the operator's form was loaded at; none from a client that does not send it.
    std::optional<std::int64_t> version;
    SettingChanges changes;
};

VersionedSettings current_settings(SQLite::Database& db, std::int64_t school_id);

// Stores the changes together and raises the revision; refused (nothing
// stored) when the operator is no administrator, or when the rules were saved
// by someone else since the form was loaded. Returns the rules as they now stand.
VersionedSettings change_settings(SQLite::Database& db, std::int64_t school_id, const SettingsChange& change);

}  // namespace kawira::domain
