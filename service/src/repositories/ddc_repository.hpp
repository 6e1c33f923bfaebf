#pragma once

#include <cstdint>
#include <span>

#include <SQLiteCpp/Database.h>

#include "model/ddc_standard.hpp"

namespace kawira::db {

// Inserts the entries the school's DDC master lacks; returns how many were added.
std::int64_t insert_missing_ddc_classes(SQLite::Database& db, std::int64_t school_id,
                                        std::span<const domain::DdcEntry> entries);
std::int64_t count_ddc_classes(SQLite::Database& db, std::int64_t school_id);

}  // namespace kawira::db
