#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace kawira::admin {

// `kawira-service import-members --db PATH --school CODE FILE`: the school's
// own list of pupils or staff (CSV or XLSX) brought into its members, as the
// school's IT person does at the start of every year, also while the service
// is serving the database.
struct ImportMembersOptions {
    std::string database;
    std::string school;
    std::string file;
    std::vector<std::string> heading_maps;  // "Judul=bidang"
    bool mark_missing_left = false;
    bool dry_run = false;
};

// Adds the import-members subcommand to `app` and returns it.
CLI::App* add_import_members_command(CLI::App& app, ImportMembersOptions& options);

// The exit status: 0 when the list was brought in (or planned, on a dry run),
// 1 when the file has faults or cannot be read; nothing is written then.
int run_import_members(const ImportMembersOptions& options);

}  // namespace kawira::admin
