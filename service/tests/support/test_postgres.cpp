/*
 * Gives a test its own PostgreSQL database: the constructor creates it and the destructor drops
 * it, each over a short-lived connection to the cluster's maintenance database. The socket folder
 * and the password come from state files that must exist beforehand, and every URL is built from
 * them in url_of().
 */
#include "support/test_postgres.hpp"

#include <fstream>
#include <random>
#include <stdexcept>

#include "storage/postgres_connection.hpp"

namespace kawira::testing {
namespace {

std::string read_line(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) {
        throw std::runtime_error(path +
                                 " is missing: run the test under ctest, whose postgres fixture starts the "
                                 "cluster (tools/test-postgres.sh)");
    }
    return line;
}

}  // namespace

TestPostgres::TestPostgres()
    : socket_folder_(read_line(std::string(KAWIRA_TEST_POSTGRES_STATE) + "/cluster")),
      password_(read_line(std::string(KAWIRA_TEST_POSTGRES_STATE) + "/password")) {
    std::random_device entropy;
    // Two random numbers keep tests that share the cluster apart. The name has only lower-case
    // letters, digits and underscores, so it needs no quoting in the SQL below.
    name_ = "kawira_test_" + std::to_string(entropy()) + "_" + std::to_string(entropy());
    db::pg::Connection cluster(maintenance_url());
    cluster.exec("CREATE DATABASE " + name_ + " ENCODING 'UTF8'");
}

TestPostgres::~TestPostgres() {
    try {
        db::pg::Connection cluster(maintenance_url());
        // FORCE ends sessions still connected to the database, which would otherwise make the drop
        // fail.
        cluster.exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const db::pg::PostgresError&) {
        // The cluster is removed at the end of the run anyway.
    }
}

std::string TestPostgres::url() const {
    return url_of(name_, password_);
}

std::string TestPostgres::url_without_password() const {
    return url_of(name_, "");
}

std::string TestPostgres::maintenance_url() const {
    return url_of("postgres", password_);
}

std::string TestPostgres::url_of(const std::string& database, const std::string& password) const {
    // With nothing between "@" and "/", libpq takes the host from the query, where a value
    // starting with a slash is a socket folder. An empty password drops its colon too. The parts
    // go in unescaped, so they must hold no characters reserved in a URL.
    return "postgresql://kawira" + (password.empty() ? "" : ":" + password) + "@/" + database +
           "?host=" + socket_folder_;
}

}  // namespace kawira::testing
