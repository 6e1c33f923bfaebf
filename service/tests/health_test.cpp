// The health route a load balancer asks before it sends counters to an
// instance: no credentials, no school named, and 200 only while the
// instance's database answers.
#include <gtest/gtest.h>

#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

const std::string kHealth = "/api/health";

TEST(Health, AnswersWithoutCredentialsAndNamesNoSchool) {
    TestService service;
    const HttpResult answer = service.anonymous("GET", kHealth);
    ASSERT_EQ(answer.status, 200) << answer.body;
    const json data = answer.json()["data"];
    EXPECT_EQ(data["status"], "ok");
    EXPECT_TRUE(data.contains("server_time"));
    EXPECT_FALSE(data.contains("school_id"));
    EXPECT_EQ(answer.body.find(kSchoolCode), std::string::npos);
}

// The schools' table moved out of the service's reach stands for a
// database that no longer answers: the check reads it as every request does.
TEST(Health, FailsWhileTheDatabaseDoesNotAnswerAndRecovers) {
    TestService service;
    ASSERT_EQ(service.anonymous("GET", kHealth).status, 200);
    service.db().exec("ALTER TABLE schools RENAME TO schools_away");
    const HttpResult failing = service.anonymous("GET", kHealth);
    EXPECT_EQ(failing.status, 500) << failing.body;
    EXPECT_TRUE(failing.json().contains("message"));
    service.db().exec("ALTER TABLE schools_away RENAME TO schools");
    EXPECT_EQ(service.anonymous("GET", kHealth).status, 200);
}

}  // namespace
}  // namespace kawira::testing
