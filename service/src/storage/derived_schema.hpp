#pragma once

#include <SQLiteCpp/Database.h>

namespace kawira::db {

// What is kept beside the library's tables so that lookups, searches and
// figures need not walk them: extra indexes, trigram search tables over
// titles and members, and the dashboard's running figures, with the triggers
// that keep them in step inside every write. Created (and filled from the
// tables) when missing, on every open, so a database of an earlier version,
// or one whose tables were rebuilt, gets them.
void create_derived_schema(SQLite::Database& db);

// Drops the search tables, figures and their triggers, so a bulk load runs
// without them; create_derived_schema afterwards rebuilds them from the data.
void drop_derived_schema(SQLite::Database& db);

}  // namespace kawira::db
