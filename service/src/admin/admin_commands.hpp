#pragma once

#include <string>

#include <CLI/CLI.hpp>

namespace kawira::admin {

// `kawira-service admin --db PATH COMMAND …`: the accounts of a real
// installation (schools and their API tokens, operators and their passwords),
// run on the database file, also while the service is serving it.
struct AdminOptions {
    std::string database;
    std::string school;
    std::string name;
    std::string email;
    std::string nip;
    std::string username;
    std::string role = "librarian";
    std::string login;
    std::string time_zone;
};

// Adds the admin subcommand and its commands to `app`; returns the admin subcommand.
CLI::App* add_admin_commands(CLI::App& app, AdminOptions& options);

// Runs the command chosen under `admin`; the exit status of the program.
int run_admin_command(const CLI::App& admin, const AdminOptions& options);

}  // namespace kawira::admin
