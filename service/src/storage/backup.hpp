#pragma once

#include <string>

namespace kawira::db {

// Copies the database at `source` into a new file `target` with SQLite's
// online backup: one read transaction, so the copy is the consistent state of
// one moment even while the service keeps writing. The copy is written next
// to the target and renamed into place, so a failed run leaves no half file.
// Returns the copy's integrity check ("ok" when sound).
std::string backup_database(const std::string& source, const std::string& target);

}  // namespace kawira::db
