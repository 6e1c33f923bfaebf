#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace kawira::admin {

// `kawira-service migrate --from PATH --to postgresql://…`: a library kept in
// a SQLite file moved, every school with its ids and codes, into an empty
// PostgreSQL database, as an operator does once when the schools of one
// computer come to a shared server.
struct MigrateOptions {
    std::string from;
    std::string to;
};

// Adds the migrate subcommand to `app` and returns it.
CLI::App* add_migrate_command(CLI::App& app, MigrateOptions& options);

// Prints each table's rows and checksums; the exit status: 0 when every table
// came out the same and was kept, 1 otherwise (nothing is written then).
int run_migrate(const MigrateOptions& options);

}  // namespace kawira::admin
