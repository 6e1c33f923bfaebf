#pragma once

#include <SQLiteCpp/Database.h>

namespace kawira::domain {

// Reads the library's database as a request does, so that a load balancer
// sends counters only to an instance whose database answers; one that does
// not leaves as StorageFailure (see DatabaseAccess).
void check_database(SQLite::Database& db);

}  // namespace kawira::domain
