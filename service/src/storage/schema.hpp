#pragma once

#include <SQLiteCpp/Database.h>

namespace kawira::db {

// Creates the tables on a new database and upgrades an older one; a no-op on
// a current one. Runs with foreign keys off, since an upgrade rebuilds tables
// that others refer to.
void migrate(SQLite::Database& db);

}  // namespace kawira::db
