#pragma once

#include "storage/postgres_connection.hpp"

namespace kawira::db::pg {

// Creates the library's tables in a new PostgreSQL database and takes an
// older one to the current version; a no-op on a current one. The steps run
// in one transaction under an advisory lock, so instances started together
// wait for the first and find its work done. Refuses a database whose
// encoding is not UTF-8, which could not hold every name a school writes.
void migrate(Connection& connection);

// The newest version of the PostgreSQL schema.
int schema_version();

}  // namespace kawira::db::pg
