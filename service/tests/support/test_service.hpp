#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include "api/library_api.hpp"
#include "http/http_server.hpp"
#include "storage/database.hpp"
#include "support/http_client.hpp"
#include "usecases/school_day.hpp"

namespace kawira::testing {

using nlohmann::json;

// A scratch directory removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Today for a school without a zone of its own (the test school): the service's default zone.
inline domain::Date library_today() {
    return domain::default_time_zone().date_at(domain::clock_now());
}

// The service's clock set to an instant for the life of this object, then the system's again.
class TestClock {
public:
    explicit TestClock(std::chrono::sys_seconds now) { domain::set_test_clock(now); }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;
    ~TestClock() { domain::set_test_clock(std::nullopt); }
};

// The school and operator every service test starts with.
inline constexpr const char* kSchoolCode = "SMPUJI01";
inline constexpr const char* kSchoolToken = "token-sekolah-uji";
inline constexpr const char* kOperatorEmail = "petugas@smpuji.sch.id";
inline constexpr const char* kOperatorPassword = "kata-sandi-uji";

struct TestServiceOptions {
    std::vector<std::string> export_allow{"127.0.0.0/8"};
    std::int64_t session_ttl_seconds = 3600;
    unsigned request_timeout_seconds = 10;
};

// The real service (database, API, HTTP server) on an ephemeral loopback port,
// with a fresh database holding one school and one operator.
class TestService {
public:
    explicit TestService(TestServiceOptions options = {});
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;
    ~TestService();

    std::uint16_t port() const { return server_->port(); }
    std::int64_t school_id() const { return school_id_; }
    const std::filesystem::path& database_path() const { return database_path_; }

    // A connection of the test's own, for arranging data and checking it.
    SQLite::Database& db() { return *db_; }

    // The operator's bearer token (signs in on first use).
    const std::string& token();

    // Another operator of the school with this role, signed in; its bearer token.
    std::string add_operator(const std::string& username, const std::string& role);
    // The school's administrator (added on first use): only an administrator may change the rules.
    const std::string& admin_token();
    HttpResult request_as(const std::string& bearer, const std::string& method, const std::string& target,
                          const json& body = nullptr);

    // Requests with the operator's token; `anonymous` leaves it out.
    HttpResult get(const std::string& target, const HeaderList& headers = {});
    HttpResult post(const std::string& target, const json& body, const HeaderList& headers = {});
    HttpResult put(const std::string& target, const json& body);
    HttpResult patch(const std::string& target, const json& body);
    HttpResult del(const std::string& target);
    HttpResult raw(const std::string& method, const std::string& target, const std::string& body,
                   const HeaderList& headers = {});
    HttpResult anonymous(const std::string& method, const std::string& target, const std::string& body = {},
                         const HeaderList& headers = {});

    // Arranging data
    std::int64_t add_student(const std::string& name, const std::string& nisn, const std::string& nis = {},
                             const std::string& member_code = {});
    std::int64_t add_employee(const std::string& name, const std::string& nip, const std::string& nik = {},
                              const std::string& member_code = {});
    std::int64_t add_book(const std::string& title, std::int64_t copies, const std::string& ddc_code = "813",
                          const std::string& isbn = {}, const std::string& call_number = {});
    void set_setting(const std::string& key, std::int64_t value);
    // A loan out since `loan_date` (lent today through the service, then dated back).
    std::int64_t lend(std::int64_t member_id, std::int64_t book_id, const std::string& loan_date,
                      std::int64_t loan_days = 7);

private:
    TempDir dir_;
    std::filesystem::path database_path_;
    std::unique_ptr<db::ConnectionPool> pool_;
    std::unique_ptr<SQLite::Database> db_;
    std::unique_ptr<api::LibraryApi> api_;
    std::unique_ptr<http::HttpServer> server_;
    std::int64_t school_id_ = 0;
    std::string token_;
    std::string admin_token_;
    int member_serial_ = 0;
};

}  // namespace kawira::testing
