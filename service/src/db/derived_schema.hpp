#pragma once

#include <SQLiteCpp/Database.h>

namespace kawira::db {

// Indexes kept beside the library's tables for the lists and figures that
// would otherwise walk every loan. Created when missing, on every open, so a
// database of any earlier version (or one whose tables were rebuilt) gets them.
void create_derived_schema(SQLite::Database& db);

}  // namespace kawira::db
