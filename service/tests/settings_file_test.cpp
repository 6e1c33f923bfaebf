// The settings file of the installed service (--config): its keys are the
// command-line options, the command line wins, and a key the service does not
// know stops it before it opens anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/http_client.hpp"
#include "support/program_run.hpp"
#include "support/service_process.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

const std::string kProgram = KAWIRA_SERVICE_PROGRAM;
const std::string kPackagedSettings = KAWIRA_PACKAGED_SETTINGS;

std::string written(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
    return path.string();
}

TEST(SettingsFile, TheServiceListensWhereTheFileSays) {
    TempDir dir;
    // Port 0 picks a free port; without the file the service would take 8787.
    const std::string settings = written(dir.path() / "kawira-service.conf",
                                         "listen = \"127.0.0.1:0\"\n"
                                         "export-allow = [\"127.0.0.0/8\", \"192.168.1.0/24\"]\n"
                                         "session-hours = 2\n");
    ServiceProcess service(kProgram, {"--config", settings, "--db", (dir.path() / "library.db").string()});
    EXPECT_NE(service.port(), 8787);
    EXPECT_EQ(http_request(service.port(), "GET", "/api/modules/perpustakaan/settings").status, 401);
}

TEST(SettingsFile, TheCommandLineWinsOverTheFile) {
    TempDir dir;
    const std::string settings = written(dir.path() / "kawira-service.conf", "listen = \"0.0.0.0:8787\"\n");
    // The demo is refused beyond loopback, so it starts only when the command line's address holds.
    ServiceProcess service(kProgram, {"--config", settings, "--listen", "127.0.0.1:0", "--seed-demo", "--db",
                                      (dir.path() / "library.db").string()});
    EXPECT_NE(service.port(), 8787);
}

TEST(SettingsFile, AKeyTheServiceDoesNotKnowStopsItBeforeItOpensTheDatabase) {
    TempDir dir;
    const std::string settings = written(dir.path() / "kawira-service.conf", "lisen = \"127.0.0.1:0\"\n");
    const ProgramResult refused =
        run_program(kProgram, {"--config", settings, "--db", (dir.path() / "library.db").string()});
    EXPECT_NE(refused.exit_code, 0);
    EXPECT_NE(refused.err.find("lisen"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "library.db"));
}

TEST(SettingsFile, TheFileThePackageInstallsIsAccepted) {
    TempDir dir;
    ServiceProcess service(kProgram, {"--config", kPackagedSettings, "--listen", "127.0.0.1:0", "--db",
                                      (dir.path() / "library.db").string()});
    EXPECT_EQ(http_request(service.port(), "GET", "/api/modules/perpustakaan/settings").status, 401);
}

}  // namespace
}  // namespace kawira::testing
