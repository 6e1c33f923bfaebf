#pragma once

#include <cstdint>
#include <string_view>

#include <SQLiteCpp/Database.h>

#include "model/library_settings.hpp"

namespace kawira::db {

// The school's rules; a rule never stored keeps its default.
domain::LibrarySettings load_settings(SQLite::Database& db, std::int64_t school_id);
void store_setting(SQLite::Database& db, std::int64_t school_id, std::string_view key, std::int64_t value);

// The revision of the school's rules: 1 until the first save, one more with
// every save. Kept beside the rules under its own key, which is no rule.
std::int64_t settings_version(SQLite::Database& db, std::int64_t school_id);
void store_settings_version(SQLite::Database& db, std::int64_t school_id, std::int64_t version);

}  // namespace kawira::db
