// Operator tokens, the school scope, CORS and the export's peer allow-list.
#include <gtest/gtest.h>

#include <ostream>

#include "model/calendar.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// The headers of one request and the status that all endpoints must answer it with. A header value
// of "<token>" stands for the operator's real token, which is put in at run time because the case
// table is built before a service exists.
struct AccessCase {
    const char* name;
    HeaderList headers;
    int status;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const AccessCase& c, std::ostream* os) {
    *os << c.name;
}

// One service is shared by all cases of the suite, started before the first and deleted after the
// last. That suits these tests because each request is meant to be refused, so no case depends on
// what another left behind.
class OperatorAccessTest : public ::testing::TestWithParam<AccessCase> {
protected:
    static void SetUpTestSuite() { service_ = new TestService(); }
    static void TearDownTestSuite() { delete service_; }
    static TestService* service_;
};
// Null until SetUpTestSuite has run, so the case table below cannot read the token or school id
// from it.
TestService* OperatorAccessTest::service_ = nullptr;

TEST_P(OperatorAccessTest, EveryModuleEndpointChecksTheOperatorToken) {
    // A copy, since the parameter is const and the placeholder has to be replaced.
    HeaderList headers = GetParam().headers;
    for (auto& [name, value] : headers) {
        if (value == "<token>") value = "Bearer " + service_->token();
    }
    // Reads and writes alike. The ids in the paths need not exist and the body may be an empty
    // object, because access has to be refused before either is looked at: an answer of 404 or 422
    // here would mean the token was checked too late.
    const std::vector<std::pair<std::string, std::string>> endpoints{
        {"GET", "/api/modules/perpustakaan/books"},
        {"GET", "/api/modules/perpustakaan/members"},
        {"GET", "/api/modules/perpustakaan/members/groups"},
        {"GET", "/api/modules/perpustakaan/members/cards"},
        {"GET", "/api/modules/perpustakaan/loans"},
        {"GET", "/api/modules/perpustakaan/dashboard"},
        {"GET", "/api/modules/perpustakaan/reports"},
        {"GET", "/api/modules/perpustakaan/settings"},
        {"GET", "/api/modules/perpustakaan/requests"},
        {"POST", "/api/modules/perpustakaan/qr/scan-member"},
        {"POST", "/api/modules/perpustakaan/qr/scan-book"},
        {"POST", "/api/modules/perpustakaan/ddc/generate-defaults"},
        {"PUT", "/api/modules/perpustakaan/settings"},
        {"DELETE", "/api/modules/perpustakaan/books/1"},
        {"PATCH", "/api/modules/perpustakaan/requests/1/status"},
        {"POST", "/api/modules/perpustakaan/loans/1/return"},
        {"POST", "/api/modules/perpustakaan/loans"}};
    for (const auto& [method, path] : endpoints) {
        const HttpResult answer = service_->anonymous(method, path, "{}", headers);
        EXPECT_EQ(answer.status, GetParam().status) << method << " " << path << " " << answer.body;
        // A missing message reads as the default "", so this fails for an absent message as well
        // as for an empty one.
        EXPECT_FALSE(answer.json().value("message", "").empty()) << method << " " << path;
    }
}

// Without a usable token the answer is 401. In the last case the token is valid but the header
// names another school, which gives 403.
INSTANTIATE_TEST_SUITE_P(
    Refusals, OperatorAccessTest,
    ::testing::Values(AccessCase{"no_token", {}, 401},
                      AccessCase{"unknown_token", {{"Authorization", "Bearer kwr_0000"}}, 401},
                      AccessCase{"empty_bearer", {{"Authorization", "Bearer "}}, 401},
                      AccessCase{"not_bearer", {{"Authorization", "Basic dXNlcjpwYXNz"}}, 401},
                      AccessCase{"other_school", {{"Authorization", "<token>"}, {"X-School-Id", "999"}}, 403}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// The counterpart of the other_school case: the header alone is no reason to refuse, only a school
// that differs from the token's.
TEST(OperatorAccess, TheTokensOwnSchoolIdIsAccepted) {
    TestService service;
    const HttpResult answer =
        service.get("/api/modules/perpustakaan/settings", {{"X-School-Id", std::to_string(service.school_id())}});
    EXPECT_EQ(answer.status, 200) << answer.body;
}

TEST(OperatorAccess, AnExpiredTokenIsRefused) {
    TestService service;
    // Taken before the sessions are aged, so the request carries a token that was really issued
    // and then ran out.
    const std::string token = service.token();
    // There is no WHERE, so all sessions expire. One second back is past the limit whether or not
    // the expiry second itself still counts.
    service.db().exec("UPDATE sessions SET expires_at = " + std::to_string(domain::now_unix_seconds() - 1));
    const HttpResult answer = http_request(service.port(), "GET", "/api/modules/perpustakaan/books", {},
                                           {{"Authorization", "Bearer " + token}});
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.json()["message"], "Sesi petugas tidak valid atau sudah berakhir. Silakan masuk kembali.");
}

// The school can also be named in the body, as text. Both requests scan the same code, so only the
// school id can explain the different answers.
TEST(OperatorAccess, ScanBodiesNamingAnotherSchoolAreRefused) {
    TestService service;
    // The student has to exist for the second scan to be answered with 200.
    service.add_student("Ani", "0012345678");
    const HttpResult other =
        service.post("/api/modules/perpustakaan/qr/scan-member", json{{"code", "0012345678"}, {"school_id", "77"}});
    EXPECT_EQ(other.status, 403);
    const HttpResult own =
        service.post("/api/modules/perpustakaan/qr/scan-member",
                     json{{"code", "0012345678"}, {"school_id", std::to_string(service.school_id())}});
    EXPECT_EQ(own.status, 200) << own.body;
}

// An Origin header and whether the service should let pages from it read its answers.
struct CorsCase {
    const char* origin;
    bool allowed;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CorsCase& c, std::ostream* os) {
    *os << c.origin;
}

// Shares one service over its cases as OperatorAccessTest does; the requests only ask for a
// preflight or read the settings.
class CorsTest : public ::testing::TestWithParam<CorsCase> {
protected:
    static void SetUpTestSuite() { service_ = new TestService(); }
    static void TearDownTestSuite() { delete service_; }
    static TestService* service_;
};
TestService* CorsTest::service_ = nullptr;

TEST_P(CorsTest, PreflightAndAnswersNameOnlyAllowedOrigins) {
    // Sent without a token, as browsers do with a preflight, so the service has to answer it ahead
    // of the operator check.
    const HttpResult preflight =
        http_request(service_->port(), "OPTIONS", "/api/modules/perpustakaan/loans", {},
                     {{"Origin", GetParam().origin},
                      {"Access-Control-Request-Method", "POST"},
                      {"Access-Control-Request-Headers", "authorization,x-school-id,content-type"}});
    const HttpResult answer = service_->get("/api/modules/perpustakaan/settings", {{"Origin", GetParam().origin}});
    // Expected for refused origins too: the request itself is served, and it is the missing
    // allow-origin header that makes a browser keep the answer from the page.
    EXPECT_EQ(answer.status, 200);
    if (GetParam().allowed) {
        EXPECT_EQ(preflight.status, 204);
        // The origin is named exactly, not with a wildcard.
        EXPECT_EQ(preflight.header("access-control-allow-origin"), GetParam().origin);
        // The search is case-sensitive, so the names must come back in this spelling although the
        // preflight asked for them in lower case.
        EXPECT_NE(preflight.header("access-control-allow-headers").find("Authorization"), std::string::npos);
        EXPECT_NE(preflight.header("access-control-allow-headers").find("X-School-Id"), std::string::npos);
        EXPECT_NE(preflight.header("access-control-allow-headers").find("Content-Type"), std::string::npos);
        EXPECT_NE(preflight.header("access-control-allow-methods").find("PATCH"), std::string::npos);
        EXPECT_EQ(answer.header("access-control-allow-origin"), GetParam().origin);
    } else {
        EXPECT_EQ(preflight.status, 403);
        EXPECT_EQ(preflight.header("access-control-allow-origin"), "");
        EXPECT_EQ(answer.header("access-control-allow-origin"), "");
    }
}

// Allowed origins include local ones on two different ports. The last case shows that an address
// on a private network is not enough to be allowed.
INSTANTIATE_TEST_SUITE_P(Origins, CorsTest,
                         ::testing::Values(CorsCase{"kawira://localhost", true},
                                           CorsCase{"http://127.0.0.1:5173", true},
                                           CorsCase{"http://localhost:4173", true},
                                           CorsCase{"https://evil.example", false},
                                           CorsCase{"http://192.168.1.20:8080", false}));

TEST(CatalogueExport, NeedsNoTokenFromAnAllowedPeer) {
    TestService service;
    service.add_book("Laskar Pelangi", 2);
    const HttpResult answer = service.anonymous("GET", "/api/modules/perpustakaan/books/export");
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.header("content-type"), "text/csv; charset=utf-8");
    // Only the start of the file name is compared; the rest is left open. The body below must open
    // with the UTF-8 byte order mark, by which spreadsheet programs recognise the encoding.
    EXPECT_TRUE(answer.header("content-disposition").starts_with("attachment; filename=\"katalog-buku-SMPUJI01-"));
    EXPECT_TRUE(
        answer.body.starts_with("\xEF\xBB\xBF"
                                "No,Judul Buku,Pengarang"));
    EXPECT_NE(answer.body.find("\"Laskar Pelangi\""), std::string::npos);
}

TEST(CatalogueExport, IsRefusedToPeersOutsideTheAllowList) {
    // The allow-list holds a single network, and the address this test connects from is not in it.
    // The same request under the default options is answered with 200 in the test above.
    TestService service(TestServiceOptions{{"192.168.50.0/24"}});
    const HttpResult answer = service.anonymous("GET", "/api/modules/perpustakaan/books/export");
    EXPECT_EQ(answer.status, 403);
    EXPECT_FALSE(answer.json().value("message", "").empty());
}

}  // namespace
}  // namespace kawira::testing
