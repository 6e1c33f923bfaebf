#pragma once

#include <cstdint>
#include <string_view>

#include <SQLiteCpp/Database.h>

#include "domain/library_settings.hpp"

namespace kawira::db {

// The school's rules; a rule never stored keeps its default.
domain::LibrarySettings load_settings(SQLite::Database& db, std::int64_t school_id);
void store_setting(SQLite::Database& db, std::int64_t school_id, std::string_view key, std::int64_t value);

}  // namespace kawira::db
