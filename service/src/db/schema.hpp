#pragma once

#include <SQLiteCpp/Database.h>

namespace kawira::db {

// Creates the tables on a new database; a no-op on a current one.
void migrate(SQLite::Database& db);

}  // namespace kawira::db
