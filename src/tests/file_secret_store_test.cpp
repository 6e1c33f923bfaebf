/*
 * Tests the file-backed secret store on real temporary folders, checking both the answers it gives
 * and what lands on disk: file contents, permission bits and error text. Each test makes its own
 * TemporaryFolder before the store, so the store is destroyed first and the folder is then
 * removed. The last test covers the choice between an offered desktop store and the file store.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "core/file_secret_store.h"
#include "secret_folder.h"

namespace kawira {
namespace {

// Gives only the permission bits: a regular file's 0100600 masked with 07777 leaves 0600. lstat
// looks at a link itself, and after a failed call the zeroed struct makes the result 0.
mode_t modeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(FileSecretStore, KeepsEachSecretInAFileOnlyTheUserCanRead) {
    TemporaryFolder home;
    // Neither level of this path exists yet, so write has to create the parent as well.
    const std::string folder = home.path() + "/id.kawira.Arsana/secrets";
    FileSecretStore store(folder);
    ASSERT_TRUE(store.write("kawira_auth_token", "sesi-rahasia").ok);
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder + "/kawira_auth_token"), 0600u);
    std::ifstream file(folder + "/kawira_auth_token");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), "sesi-rahasia");
}

TEST(FileSecretStore, ReadsBackWhatItWroteAndForgetsIt) {
    TemporaryFolder home;
    FileSecretStore store(home.path() + "/secrets");
    EXPECT_EQ(store.read("kawira_api_token").value, "");  // nothing stored yet is not a failure
    EXPECT_TRUE(store.read("kawira_api_token").ok);
    ASSERT_TRUE(store.write("kawira_api_token", "tok-1").ok);
    ASSERT_TRUE(store.write("kawira_auth_token", "sesi-1").ok);
    ASSERT_TRUE(store.write("kawira_api_token", "tok-2").ok);
    EXPECT_EQ(store.read("kawira_api_token").value, "tok-2");
    ASSERT_TRUE(store.forget("kawira_auth_token").ok);
    const SecretResult gone = store.read("kawira_auth_token");
    EXPECT_TRUE(gone.ok);
    EXPECT_EQ(gone.value, "");
    EXPECT_TRUE(store.forget("kawira_auth_token").ok);  // forgetting twice is no failure
    EXPECT_EQ(store.read("kawira_api_token").value, "tok-2");
}

TEST(FileSecretStore, NarrowsAFolderThatAnOlderRunLeftOpen) {
    TemporaryFolder home;
    const std::string folder = home.path() + "/secrets";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    FileSecretStore store(folder);
    ASSERT_TRUE(store.write("kawira_api_token", "tok").ok);
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(FileSecretStore, RefusesEveryOtherName) {
    TemporaryFolder home;
    FileSecretStore store(home.path() + "/secrets");
    // Names are matched whole: a path that climbs out of the folder, an empty name and a trailing
    // slash are refused by all three operations.
    for (const char* name : {"kawira_user", "../kawira_api_token", "", "kawira_api_token/"}) {
        EXPECT_FALSE(store.write(name, "x").ok) << name;
        EXPECT_FALSE(store.read(name).ok) << name;
        EXPECT_FALSE(store.forget(name).ok) << name;
    }
}

TEST(FileSecretStore, SaysWhyAWriteFailedWithoutTheValue) {
    TemporaryFolder home;
    const std::string blocker = home.path() + "/not-a-folder";
    std::ofstream(blocker) << "x";
    // The parent is a regular file, so the folder cannot be created, even for root.
    FileSecretStore store(blocker + "/secrets");
    const SecretResult failed = store.write("kawira_auth_token", "sesi-rahasia");
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.error.find("cannot create"), std::string::npos) << failed.error;
    EXPECT_EQ(failed.error.find("sesi-rahasia"), std::string::npos);
}

TEST(SecretStoreChoice, TakesTheDesktopsStoreWhenOneRunsElseTheFile) {
    TemporaryFolder home;
    auto desktop = std::make_unique<FileSecretStore>(home.path() + "/desktop");
    // Taken before the move, which leaves desktop empty; comparing addresses proves the same
    // object comes back.
    SecretStore* offered = desktop.get();
    EXPECT_EQ(chooseSecretStore(std::move(desktop), home.path() + "/file").get(), offered);
    const auto fallback = chooseSecretStore(nullptr, home.path() + "/file");
    EXPECT_EQ(fallback->description(), "a file of mode 0600 in " + home.path() + "/file");
}

}  // namespace
}  // namespace kawira
