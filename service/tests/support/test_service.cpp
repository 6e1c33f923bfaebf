/*
 * Runs the library service inside the test process over a SQLite file in a scratch directory.
 * Tests reach it in two ways: over HTTP through the request helpers, and straight into the
 * database through a separate connection that arranges data. The constructor works in a fixed
 * order, seeding the database, then opening the pool, then the API on the pool, then the server
 * that calls the API. Requests for the default operator go through raw(), which signs in on first
 * use. A set-up step that the service refuses throws instead of letting the test go on.
 */
#include "support/test_service.hpp"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <random>
#include <stdexcept>

#include "repositories/account_repository.hpp"
#include "repositories/book_repository.hpp"
#include "repositories/member_repository.hpp"
#include "repositories/settings_repository.hpp"
#include "security/secrets.hpp"

namespace kawira::testing {

TempDir::TempDir() {
    std::random_device entropy;
    // The random number keeps tests that run at the same time in separate directories.
    path_ = std::filesystem::temp_directory_path() / ("kawira-service-test-" + std::to_string(entropy()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error_code, a file that cannot be removed is reported there and ignored; the other
    // overload would throw out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// dir_ is declared before database_path_, so the directory exists by the time its path is used
// here.
TestService::TestService(TestServiceOptions options) : database_path_(dir_.path() / "library.db") {
    db_ = db::open_database(database_path_.string());
    {
        // The school and its operator are committed together, before the pool is opened. If an
        // insert throws, the transaction rolls back as it goes out of scope.
        SQLite::Transaction transaction(*db_);
        // Only the digest of the school's token is stored, while token() sends the token itself.
        // The operator's password below is likewise stored as a hash and sent in plain form at
        // sign-in.
        school_id_ = db::insert_school(
            *db_, domain::School{0, kSchoolCode, "SMP UJI 01", security::token_digest(kSchoolToken), {}});
        domain::Operator op;
        op.school_id = school_id_;
        op.name = "Petugas Uji";
        op.email = kOperatorEmail;
        op.nip = "198001012005011001";
        op.username = "petugas";
        op.password_hash = security::hash_password(kOperatorPassword);
        op.role = "librarian";
        db::insert_operator(*db_, op);
        transaction.commit();
    }
    // The same number of connections as the server gets threads below.
    pool_ = std::make_unique<db::ConnectionPool>(database_path_.string(), 4);
    std::string error;
    // An entry that cannot be parsed stops the set-up here with the parser's own message.
    auto peers = http::PeerAllowList::parse(options.export_allow, error);
    if (!peers) throw std::runtime_error(error);
    api_ = std::make_unique<api::LibraryApi>(*pool_, api::ApiConfig{options.session_ttl_seconds, *peers});
    http::HttpServerConfig config;
    config.threads = 4;
    config.request_timeout_seconds = options.request_timeout_seconds;
    // The handler keeps a pointer to this object, so the object must not move while the server
    // exists; copying is deleted in the header. api_ is already set when the first request can
    // arrive.
    auto started =
        http::HttpServer::start(config, [this](const http::HttpRequest& request) { return api_->handle(request); });
    if (!started.server) throw std::runtime_error(started.error);
    server_ = std::move(started.server);
}

// Members go in reverse order of declaration: the server before the API it calls, the API before
// the pool it uses, and the scratch directory last, after the connections to the file in it. Keep
// that order when adding members.
TestService::~TestService() = default;

// Signs in once and keeps the token for later calls. The sign-in has to go through anonymous(),
// because raw() asks for this token and would call back here without end. A failed sign-in leaves
// token_ empty, so the next call tries again.
const std::string& TestService::token() {
    if (token_.empty()) {
        const HttpResult answer = anonymous("POST", "/api/perpustakaan/desktop/login",
                                            json{{"school_identifier", kSchoolCode},
                                                 {"api_token", kSchoolToken},
                                                 {"login", kOperatorEmail},
                                                 {"password", kOperatorPassword}}
                                                .dump());
        if (answer.status != 200) throw std::runtime_error("sign-in failed: " + answer.body);
        token_ = answer.json()["data"]["token"].get<std::string>();
    }
    return token_;
}

// Writes the operator straight into the database, then signs in over HTTP by username, since no
// email is set. The password is derived from the name: "kepala" gets "kata-sandi-kepala".
std::string TestService::add_operator(const std::string& username, const std::string& role) {
    const std::string password = "kata-sandi-" + username;
    domain::Operator op;
    op.school_id = school_id_;
    op.name = "Petugas " + username;
    op.username = username;
    op.password_hash = security::hash_password(password);
    op.role = role;
    db::insert_operator(*db_, op);
    const HttpResult answer = anonymous("POST", "/api/perpustakaan/desktop/login",
                                        json{{"school_identifier", kSchoolCode},
                                             {"api_token", kSchoolToken},
                                             {"login", username},
                                             {"password", password}}
                                            .dump());
    if (answer.status != 200) throw std::runtime_error("sign-in failed: " + answer.body);
    return answer.json()["data"]["token"].get<std::string>();
}

const std::string& TestService::admin_token() {
    if (admin_token_.empty()) admin_token_ = add_operator("kepala", "admin");
    return admin_token_;
}

// A null body is sent as no body at all. post(), put() and patch() differ: they dump whatever they
// get, so a null there goes out as the text "null".
HttpResult TestService::request_as(const std::string& bearer, const std::string& method, const std::string& target,
                                   const json& body) {
    return http_request(port(), method, target, body.is_null() ? std::string() : body.dump(),
                        {{"Authorization", "Bearer " + bearer}, {"Content-Type", "application/json"}});
}

HttpResult TestService::raw(const std::string& method, const std::string& target, const std::string& body,
                            const HeaderList& headers) {
    // Headers from the caller are appended to these two and do not replace them, so a second
    // Content-Type would stand in the list beside the first.
    HeaderList all{{"Authorization", "Bearer " + token()}, {"Content-Type", "application/json"}};
    all.insert(all.end(), headers.begin(), headers.end());
    return http_request(port(), method, target, body, all);
}

// Carries no Authorization header unless the caller passes one, which lets a test try a bearer
// token of its own choosing.
HttpResult TestService::anonymous(const std::string& method, const std::string& target, const std::string& body,
                                  const HeaderList& headers) {
    HeaderList all{{"Content-Type", "application/json"}};
    all.insert(all.end(), headers.begin(), headers.end());
    return http_request(port(), method, target, body, all);
}

HttpResult TestService::get(const std::string& target, const HeaderList& headers) {
    return raw("GET", target, {}, headers);
}

HttpResult TestService::post(const std::string& target, const json& body, const HeaderList& headers) {
    return raw("POST", target, body.dump(), headers);
}

HttpResult TestService::put(const std::string& target, const json& body) {
    return raw("PUT", target, body.dump());
}

HttpResult TestService::patch(const std::string& target, const json& body) {
    return raw("PATCH", target, body.dump());
}

HttpResult TestService::del(const std::string& target) {
    return raw("DELETE", target, {});
}

// Inserts the member directly, without a request to the service. Without a member_code one is made
// from a counter shared with add_employee(): a student added first gets "SIS-T1" and an employee
// added next gets "PEG-T2".
std::int64_t TestService::add_student(const std::string& name, const std::string& nisn, const std::string& nis,
                                      const std::string& member_code) {
    db::MemberFields member;
    member.member_type = "student";
    member.name = name;
    member.nisn = nisn;
    member.nis = nis;
    member.class_name = "VIII B";
    member.member_code = member_code.empty() ? "SIS-T" + std::to_string(++member_serial_) : member_code;
    return db::insert_member(*db_, school_id_, member);
}

std::int64_t TestService::add_employee(const std::string& name, const std::string& nip, const std::string& nik,
                                       const std::string& member_code) {
    db::MemberFields member;
    member.member_type = "employee";
    member.name = name;
    member.nip = nip;
    member.nik = nik;
    member.job_title = "Guru IPA";
    member.member_code = member_code.empty() ? "PEG-T" + std::to_string(++member_serial_) : member_code;
    return db::insert_member(*db_, school_id_, member);
}

// Inserts the title directly, inside a transaction, so that whatever insert_book writes is kept as
// a whole or not at all.
std::int64_t TestService::add_book(const std::string& title, std::int64_t copies, const std::string& ddc_code,
                                   const std::string& isbn, const std::string& call_number) {
    domain::BookFields book;
    book.title = title;
    book.author = "Penulis Uji";
    book.publisher = "Penerbit Uji";
    book.ddc_code = ddc_code;
    book.isbn = isbn;
    book.call_number = call_number;
    book.total_copies = copies;
    SQLite::Transaction transaction(*db_);
    const std::int64_t id = db::insert_book(*db_, school_id_, book);
    transaction.commit();
    return id;
}

// Stores the value for the test school without going through the API, so no administrator's token
// is needed.
void TestService::set_setting(const std::string& key, std::int64_t value) {
    db::store_setting(*db_, school_id_, key, value);
}

std::int64_t TestService::lend(std::int64_t member_id, std::int64_t book_id, const std::string& loan_date,
                               std::int64_t loan_days) {
    // The service lends only on its own day; an older loan is lent today and
    // then moved back, as if it had been lent on that day.
    const HttpResult answer = post(
        "/api/modules/perpustakaan/loans",
        json{{"borrower_type", nullptr}, {"borrower_id", member_id}, {"book_id", book_id}, {"loan_days", loan_days}});
    // The loan is a real request by the default operator, so the service can refuse it; anything
    // but 201 ends the test here.
    if (answer.status != 201) throw std::runtime_error("loan failed: " + answer.body);
    const auto id = answer.json()["data"]["id"].get<std::int64_t>();
    // ?1 appears twice but is bound once. With loan_date "2025-03-01" and 7 days the modifier
    // becomes "+7 days" and due_date "2025-03-08". The date must be in a form SQLite's date()
    // reads, as it gives NULL for others.
    SQLite::Statement backdate(
        *db_, "UPDATE loans SET loan_date = ?1, due_date = date(?1, '+' || ?2 || ' days') WHERE id = ?3");
    backdate.bind(1, loan_date);
    backdate.bind(2, loan_days);
    backdate.bind(3, id);
    backdate.exec();
    return id;
}

}  // namespace kawira::testing
