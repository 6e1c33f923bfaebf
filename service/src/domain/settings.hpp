#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "domain/library_settings.hpp"

namespace kawira::domain {

// Rules to store, each by its key of kSettingRules, already within its range.
using SettingChanges = std::vector<std::pair<std::string_view, std::int64_t>>;

// Stores the changes together; returns every rule as it now stands.
LibrarySettings change_settings(SQLite::Database& db, std::int64_t school_id, const SettingChanges& changes);

}  // namespace kawira::domain
