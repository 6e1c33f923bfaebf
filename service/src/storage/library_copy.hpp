#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>

#include "storage/postgres_connection.hpp"

namespace kawira::db {

// What was copied of one table, with the SHA-256 (hex) of its rows on each
// side: every row as COPY's text form (values by tabs, NULL as \N, tab,
// newline and backslash escaped, a newline after each row), the rows in key
// order. The SQLite side writes that text from the values it reads; the
// PostgreSQL side is the server's own COPY TO of the rows it holds.
struct CopiedTable {
    std::string name;
    std::int64_t source_rows = 0;
    std::int64_t target_rows = 0;
    std::string source_checksum;
    std::string target_checksum;

    bool same() const { return source_rows == target_rows && source_checksum == target_checksum; }
};

struct LibraryCopy {
    std::vector<CopiedTable> tables;
    bool committed = false;  // false when any table came out different: nothing was kept
};

// The target already holds a school: a copy would mix two libraries' ids.
class TargetHoldsSchools : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The library's own tables, in the order their references allow; what
// SQLite derives from them (search tables, running figures) is not copied.
std::vector<std::string> copied_tables();

// Copies every school of the SQLite library into an empty PostgreSQL one
// (its schema created or upgraded first) with the same ids and codes, and
// sets each id sequence past every id the source has given out. One read
// transaction on the source, so a serving library is copied as of one
// moment, and one transaction on the target, kept only when every table's
// rows and checksum came out the same.
LibraryCopy copy_library(SQLite::Database& source, pg::Connection& target);

}  // namespace kawira::db
