/*
 * Checks the session's secret store end to end: a value is written, overwritten, read back and
 * forgotten through one store handle, and names other than the two known ones are refused. The
 * keyring must hold no kawira_auth_token at the start, since the first read expects an empty value
 * with ok set.
 */
#include <gtest/gtest.h>

#include "gtk/desktop_secret_store.h"

namespace kawira {
namespace {

// Run inside with_secret_service.sh: a private session bus with an unlocked keyring.
TEST(DesktopSecretStore, KeepsReadsAndForgetsTheTwoSecretsInTheSessionsService) {
    const auto store = openDesktopSecretStore();
    ASSERT_NE(store, nullptr) << "no secret service in this session";
    EXPECT_EQ(store->description(), "the desktop's secret service");
    const SecretResult nothing = store->read("kawira_auth_token");
    EXPECT_TRUE(nothing.ok) << nothing.error;
    EXPECT_EQ(nothing.value, "");
    ASSERT_TRUE(store->write("kawira_auth_token", "sesi-1").ok);
    ASSERT_TRUE(store->write("kawira_api_token", "tok-1").ok);
    // Writing a name again replaces its value, so the next read gives sesi-2, while the other
    // secret keeps tok-1.
    ASSERT_TRUE(store->write("kawira_auth_token", "sesi-2").ok);
    EXPECT_EQ(store->read("kawira_auth_token").value, "sesi-2");
    EXPECT_EQ(store->read("kawira_api_token").value, "tok-1");
    ASSERT_TRUE(store->forget("kawira_auth_token").ok);
    EXPECT_EQ(store->read("kawira_auth_token").value, "");
    EXPECT_TRUE(store->forget("kawira_auth_token").ok);
    EXPECT_EQ(store->read("kawira_api_token").value, "tok-1");
}

TEST(DesktopSecretStore, RefusesEveryOtherName) {
    const auto store = openDesktopSecretStore();
    ASSERT_NE(store, nullptr) << "no secret service in this session";
    EXPECT_FALSE(store->write("kawira_user", "x").ok);
    EXPECT_FALSE(store->read("kawira_user").ok);
    EXPECT_FALSE(store->forget("").ok);
}

}  // namespace
}  // namespace kawira
