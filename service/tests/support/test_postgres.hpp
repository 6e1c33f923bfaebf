#pragma once

#include <string>

namespace kawira::testing {

// A database of the test's own on the test run's PostgreSQL cluster (started
// by tools/test-postgres.sh as ctest's "postgres" fixture), dropped at the end.
class TestPostgres {
public:
    TestPostgres();
    TestPostgres(const TestPostgres&) = delete;
    TestPostgres& operator=(const TestPostgres&) = delete;
    ~TestPostgres();

    // postgresql://kawira:PASSWORD@/NAME?host=SOCKET-FOLDER
    std::string url() const;
    // The same without the password, which libpq then takes from PGPASSWORD or PGPASSFILE.
    std::string url_without_password() const;
    const std::string& password() const { return password_; }
    const std::string& name() const { return name_; }
    // The cluster's own database, for creating and dropping others.
    std::string maintenance_url() const;
    // Another database of the cluster, or another password (none when empty).
    std::string url_of(const std::string& database, const std::string& password) const;

private:
    std::string socket_folder_;
    std::string password_;
    std::string name_;
};

}  // namespace kawira::testing
