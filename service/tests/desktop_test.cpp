// verify-school, ping and login: the school's credentials travel in the body.
#include <gtest/gtest.h>

#include <ostream>

#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// Sends POST requests without a session to the desktop endpoints verify-school, ping and login,
// and checks the status and JSON that come back. A test puts together a JSON body, usually from
// school_credentials(), and hands it to call(). The derived fixtures run the same requests over
// tables of refused credentials and accepted login names. They all reach the service through one
// static pointer, filled before a suite's first test and freed after its last. The digest test
// reads the service's tables directly instead.
class DesktopTest : public ::testing::Test {
protected:
    // GoogleTest calls this once per suite, and the derived fixtures inherit it, so each suite
    // gets its own service through the same pointer. Rows that a test leaves behind stay there for
    // the later tests of that suite.
    static void SetUpTestSuite() { service_ = new TestService(); }
    static void TearDownTestSuite() { delete service_; }

    static HttpResult call(const std::string& path, const json& body) {
        return service_->anonymous("POST", "/api/perpustakaan/desktop/" + path, body.dump());
    }
    static json school_credentials() { return json{{"school_identifier", kSchoolCode}, {"api_token", kSchoolToken}}; }

    static TestService* service_;
};
TestService* DesktopTest::service_ = nullptr;

TEST_F(DesktopTest, VerifySchoolAnswersTheSchoolsIdAndName) {
    const HttpResult answer = call("verify-school", school_credentials());
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.json()["data"]["school_id"], service_->school_id());
    EXPECT_EQ(answer.json()["data"]["school_name"], "SMP UJI 01");
}

TEST_F(DesktopTest, PingAnswersWithTheSameCredentials) {
    const HttpResult answer = call("ping", school_credentials());
    ASSERT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.json()["data"]["status"], "ok");
}

struct CredentialCase {
    const char* name;
    json body;
    int status;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CredentialCase& c, std::ostream* os) {
    *os << c.name;
}

class SchoolCredentialTest : public DesktopTest, public ::testing::WithParamInterface<CredentialCase> {};

TEST_P(SchoolCredentialTest, RefusesWithAMessage) {
    for (const char* path : {"verify-school", "ping", "login"}) {
        // The parameter is const and serves three paths, so each round changes a copy. Working
        // operator details are added so that a refused login is down to the school's credentials.
        json body = GetParam().body;
        body["login"] = kOperatorEmail;
        body["password"] = kOperatorPassword;
        const HttpResult answer = call(path, body);
        EXPECT_EQ(answer.status, GetParam().status) << path << " " << answer.body;
        // A missing message falls back to an empty string, so absent and empty both fail here.
        EXPECT_FALSE(answer.json().value("message", "").empty()) << path;
        EXPECT_FALSE(answer.json().contains("data")) << path;
    }
}

// Well-formed credentials that do not match answer 401, a missing or blank field 422, and a token
// of the wrong JSON type 400. The identifier of one space counts as blank.
INSTANTIATE_TEST_SUITE_P(
    Refusals, SchoolCredentialTest,
    ::testing::Values(
        CredentialCase{"wrong_token", json{{"school_identifier", kSchoolCode}, {"api_token", "salah"}}, 401},
        CredentialCase{"unknown_school", json{{"school_identifier", "TIDAKADA"}, {"api_token", kSchoolToken}}, 401},
        CredentialCase{"missing_token", json{{"school_identifier", kSchoolCode}}, 422},
        CredentialCase{"empty_identifier", json{{"school_identifier", " "}, {"api_token", kSchoolToken}}, 422},
        CredentialCase{"token_not_text", json{{"school_identifier", kSchoolCode}, {"api_token", 12345}}, 400}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

class LoginNameTest : public DesktopTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoginNameTest, SignsInByEmailNipOrUsername) {
    json body = school_credentials();
    body["login"] = GetParam();
    body["password"] = kOperatorPassword;
    const HttpResult answer = call("login", body);
    ASSERT_EQ(answer.status, 200) << answer.body;
    const json data = answer.json()["data"];
    EXPECT_TRUE(data["token"].get<std::string>().starts_with("kwr_"));
    EXPECT_EQ(data["user"]["name"], "Petugas Uji");
    EXPECT_EQ(data["user"]["roles"], json::array({"librarian"}));
    EXPECT_EQ(data["school"]["id"], service_->school_id());
    EXPECT_EQ(data["school"]["school_name"], "SMP UJI 01");
    EXPECT_FALSE(data["user"].contains("password_hash"));
}

// The second name is the first in capitals, so the email has to match in either case. All four
// must lead to the same operator, since the test expects one name and one role.
INSTANTIATE_TEST_SUITE_P(Logins, LoginNameTest,
                         ::testing::Values("petugas@smpuji.sch.id", "PETUGAS@SMPUJI.SCH.ID", "198001012005011001",
                                           "petugas"));

// A wrong password and an unknown operator must give the same status and text, so the answer does
// not tell which of the two was wrong.
TEST_F(DesktopTest, LoginRefusesAWrongPasswordOrUnknownOperator) {
    for (const auto& [login, password] :
         std::vector<std::pair<std::string, std::string>>{{kOperatorEmail, "bukan-sandinya"},
                                                          {"orang-lain", kOperatorPassword},
                                                          {kOperatorEmail, " kata-sandi-uji"}}) {
        json body = school_credentials();
        body["login"] = login;
        body["password"] = password;
        const HttpResult answer = call("login", body);
        EXPECT_EQ(answer.status, 401) << login;
        EXPECT_EQ(answer.json()["message"], "Email/NIP/nama pengguna atau kata sandi salah.");
    }
}

TEST_F(DesktopTest, TokensAreStoredOnlyAsDigests) {
    const std::string token = service_->token();
    SQLite::Statement sessions(service_->db(), "SELECT token_digest FROM sessions");
    while (sessions.executeStep()) EXPECT_NE(sessions.getColumn(0).getString(), token);
    SQLite::Statement schools(service_->db(), "SELECT api_token_digest FROM schools");
    while (schools.executeStep()) EXPECT_NE(schools.getColumn(0).getString(), kSchoolToken);
    // An encoded Argon2id hash starts with the name of its variant, so the prefix tells it from a
    // plain password.
    SQLite::Statement operators(service_->db(), "SELECT password_hash FROM operators");
    while (operators.executeStep()) EXPECT_TRUE(operators.getColumn(0).getString().starts_with("$argon2id$"));
}

}  // namespace
}  // namespace kawira::testing
