// The operations commands of the real program: accounts made and changed from
// the command line, the online backup taken while loans are being written,
// the file modes of the database, and the demo kept off the network.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <future>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>

#include "seed/demo_account.hpp"
#include "support/program_run.hpp"
#include "support/service_process.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

const std::string kProgram = KAWIRA_SERVICE_PROGRAM;

// Strips every trailing line feed and carriage return, so that a token read from the program's
// output can be measured and sent back in JSON. Line breaks inside the text stay, and a text of
// line endings alone becomes empty.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// Puts the admin command and the database option in front of the subcommand, so callers give just
// its name and options. The vector is taken by value, so the insertion changes a local copy.
// Passwords travel in input, not among the arguments.
ProgramResult admin(const std::string& database, std::vector<std::string> command, const std::string& input = {}) {
    command.insert(command.begin(), {"admin", "--db", database});
    return run_program(kProgram, command, input);
}

// Signing in takes two pairs of credentials, the school's and the operator's. The raw result is
// returned, so callers can expect 401 as well as 200.
HttpResult sign_in(std::uint16_t port, const std::string& school, const std::string& token, const std::string& login,
                   const std::string& password) {
    return http_request(
        port, "POST", "/api/perpustakaan/desktop/login",
        json{{"school_identifier", school}, {"api_token", token}, {"login", login}, {"password", password}}.dump(),
        {{"Content-Type", "application/json"}});
}

// Checks the school's pair alone, so a token can be tested without an operator or a password
// playing any part.
HttpResult verify(std::uint16_t port, const std::string& school, const std::string& token) {
    return http_request(port, "POST", "/api/perpustakaan/desktop/verify-school",
                        json{{"school_identifier", school}, {"api_token", token}}.dump(),
                        {{"Content-Type", "application/json"}});
}

// The mask drops the file type and the setuid, setgid and sticky bits. The struct starts zeroed,
// so a path that stat cannot read is meant to give 0, which matches neither 0700 nor 0600.
unsigned mode_of(const std::filesystem::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777u;
}

// The steps build on each other: the school's token is needed to sign in, and the session from
// that sign-in is later expected to end. Every admin call is a run of its own on the file that the
// service has open, so the later changes must reach the service without a restart.
TEST(Operations, AccountsMadeFromTheCommandLineSignInAndChangeAsTold) {
    TempDir dir;
    const std::string database = (dir.path() / "library.db").string();
    const ProgramResult school = admin(database, {"add-school", "--code", "SMPBARU", "--name", "SMP Negeri 9 Baru"});
    ASSERT_EQ(school.exit_code, 0) << school.err;
    const std::string token = trimmed(school.out);
    // The whole trimmed output is taken as the token, so the command must print nothing else to
    // standard output; an extra word would break the length.
    ASSERT_EQ(token.size(), 68u) << school.out;
    // A second school under the same code is refused even though its name differs.
    EXPECT_EQ(admin(database, {"add-school", "--code", "SMPBARU", "--name", "Lagi"}).exit_code, 1);

    const ProgramResult op = admin(database,
                                   {"add-operator", "--school", "SMPBARU", "--name", "Bu Sari", "--email",
                                    "sari@smpbaru.sch.id", "--username", "sari"},
                                   "kata-sandi-sari-1\n");
    ASSERT_EQ(op.exit_code, 0) << op.err;
    EXPECT_EQ(
        admin(database, {"add-operator", "--school", "SMPBARU", "--name", "Pendek", "--username", "pendek"}, "pendek\n")
            .exit_code,
        1);
    EXPECT_EQ(admin(database, {"add-operator", "--school", "SMPBARU", "--name", "Kembar", "--username", "sari"},
                    "kata-sandi-kembar\n")
                  .exit_code,
              1);
    // The listing separates its columns with tabs, and it must not reveal the school's token.
    const ProgramResult listing = admin(database, {"list"});
    EXPECT_NE(listing.out.find("SMPBARU\tBu Sari\tsari@smpbaru.sch.id"), std::string::npos) << listing.out;
    EXPECT_EQ(listing.out.find(token), std::string::npos);

    ServiceProcess service(kProgram, {"--db", database, "--listen", "127.0.0.1:0"});
    // The address was stored in lower case and is typed here with capitals, so the login has to
    // match without regard to case.
    const HttpResult first = sign_in(service.port(), "SMPBARU", token, "SARI@smpbaru.sch.id", "kata-sandi-sari-1");
    ASSERT_EQ(first.status, 200) << first.body;
    const std::string session = first.json()["data"]["token"].get<std::string>();

    // A rotated token refuses the old one at once, while the service runs.
    const ProgramResult rotated = admin(database, {"rotate-token", "--school", "SMPBARU"});
    ASSERT_EQ(rotated.exit_code, 0) << rotated.err;
    const std::string new_token = trimmed(rotated.out);
    EXPECT_EQ(verify(service.port(), "SMPBARU", token).status, 401);
    EXPECT_EQ(verify(service.port(), "SMPBARU", new_token).status, 200);

    // A new password ends the sessions opened with the old one.
    ASSERT_EQ(
        admin(database, {"set-password", "--school", "SMPBARU", "--login", "sari"}, "kata-sandi-sari-2\n").exit_code,
        0);
    const HeaderList bearer{{"Authorization", "Bearer " + session}};
    EXPECT_EQ(http_request(service.port(), "GET", "/api/modules/perpustakaan/settings", {}, bearer).status, 401);
    // The username serves as login here, as the address did above. The school token is the current
    // one, so this 401 can come from the old password alone.
    EXPECT_EQ(sign_in(service.port(), "SMPBARU", new_token, "sari", "kata-sandi-sari-1").status, 401);
    const HttpResult second = sign_in(service.port(), "SMPBARU", new_token, "sari", "kata-sandi-sari-2");
    ASSERT_EQ(second.status, 200) << second.body;

    ASSERT_EQ(admin(database, {"disable-operator", "--school", "SMPBARU", "--login", "sari@smpbaru.sch.id"}).exit_code,
              0);
    // Disabling has to act on both sides: the session opened a moment ago stops working, and the
    // correct password no longer opens a new one. The account stays in the listing, marked
    // nonaktif.
    const HeaderList second_bearer{{"Authorization", "Bearer " + second.json()["data"]["token"].get<std::string>()}};
    EXPECT_EQ(http_request(service.port(), "GET", "/api/modules/perpustakaan/settings", {}, second_bearer).status, 401);
    EXPECT_EQ(sign_in(service.port(), "SMPBARU", new_token, "sari", "kata-sandi-sari-2").status, 401);
    EXPECT_NE(admin(database, {"list"}).out.find("nonaktif"), std::string::npos);
}

struct AccessChange {
    const char* name;
    std::vector<std::string> command;  // an admin command on the running service's database; none: SQL below
    std::string input;
    std::string sql;  // a change made behind the commands' back
};

void PrintTo(const AccessChange& c, std::ostream* os) {
    *os << c.name;
}

class EndedAccessTest : public ::testing::TestWithParam<AccessChange> {};

TEST_P(EndedAccessTest, RefusesEverySessionOpenedBefore) {
    TestService service;
    const std::string token = service.token();
    const std::string settings = "/api/modules/perpustakaan/settings";
    ASSERT_EQ(service.request_as(token, "GET", settings).status, 200);
    const std::string database = service.database_path().string();
    EXPECT_NE(admin(database, {"list"}).out.find("\taktif\t1 sesi terbuka\n"), std::string::npos);

    if (GetParam().command.empty()) {
        service.db().exec(GetParam().sql);
    } else {
        const ProgramResult changed = admin(database, GetParam().command, GetParam().input);
        ASSERT_EQ(changed.exit_code, 0) << changed.err;
    }
    EXPECT_EQ(service.request_as(token, "GET", settings).status, 401);
    EXPECT_NE(admin(database, {"list"}).out.find("\t0 sesi terbuka\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, EndedAccessTest,
    ::testing::Values(
        AccessChange{
            "set_password", {"set-password", "--school", kSchoolCode, "--login", "petugas"}, "kata-sandi-baru-1\n", {}},
        AccessChange{"rotate_token", {"rotate-token", "--school", kSchoolCode}, {}, {}},
        AccessChange{
            "disable_operator", {"disable-operator", "--school", kSchoolCode, "--login", kOperatorEmail}, {}, {}},
        AccessChange{"end_sessions_of_the_school", {"end-sessions", "--school", kSchoolCode}, {}, {}},
        AccessChange{"end_sessions_of_one_operator",
                     {"end-sessions", "--school", kSchoolCode, "--login", "198001012005011001"},
                     {},
                     {}},
        AccessChange{"disabled_in_the_database", {}, {}, "UPDATE operators SET disabled = 1"},
        AccessChange{"token_version_raised_in_the_database",
                     {},
                     {},
                     "UPDATE schools SET credentials_version = credentials_version + 1"}));

TEST(Operations, EndingOneOperatorsSessionsLeavesTheOthersSignedIn) {
    TestService service;
    const std::string token = service.token();
    const std::string other = service.add_operator("kepala", "admin");
    ASSERT_EQ(admin(service.database_path().string(), {"end-sessions", "--school", kSchoolCode, "--login", "kepala"})
                  .exit_code,
              0);
    EXPECT_EQ(service.request_as(other, "GET", "/api/modules/perpustakaan/settings").status, 401);
    EXPECT_EQ(service.request_as(token, "GET", "/api/modules/perpustakaan/settings").status, 200);
}

TEST(Operations, ASignInUnderWayWhenTheOperatorIsDisabledOpensNoSessionThatAnswers) {
    TestService service;
    // The disabling is written but not yet committed while the sign-in reads the
    // accounts, so the sign-in starts before it lands and finishes after it.
    SQLite::Database admin_db(service.database_path().string(), SQLite::OPEN_READWRITE);
    admin_db.exec("BEGIN IMMEDIATE");
    admin_db.exec(
        "UPDATE operators SET disabled = 1, credentials_version = credentials_version + 1 WHERE username = 'petugas'");
    std::promise<HttpResult> signed_in;
    std::thread sign_in_thread([&] {
        signed_in.set_value(service.anonymous("POST", "/api/perpustakaan/desktop/login",
                                              json{{"school_identifier", kSchoolCode},
                                                   {"api_token", kSchoolToken},
                                                   {"login", kOperatorEmail},
                                                   {"password", kOperatorPassword}}
                                                  .dump()));
    });
    // Whichever comes first, the sign-in's read or this commit, no session may answer;
    // the pause only makes the later, harder order the likely one.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    admin_db.exec("DELETE FROM sessions");
    admin_db.exec("COMMIT");
    sign_in_thread.join();
    const HttpResult answer = signed_in.get_future().get();
    if (answer.status == 200) {
        const std::string token = answer.json()["data"]["token"].get<std::string>();
        EXPECT_EQ(service.request_as(token, "GET", "/api/modules/perpustakaan/settings").status, 401);
    } else {
        EXPECT_EQ(answer.status, 401) << answer.body;
    }
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM sessions").getInt(), 0);
}

TEST(Operations, TheDatabaseFolderAndFilesAreTheOwnersOnly) {
    TempDir dir;
    // Neither data nor kawira exists yet, so the service has to create the folders itself and give
    // the inner one its mode.
    const std::filesystem::path folder = dir.path() / "data" / "kawira";
    const std::filesystem::path database = folder / "library.db";
    {
        ServiceProcess service(kProgram, {"--db", database.string(), "--listen", "127.0.0.1:0"});
        EXPECT_EQ(http_request(service.port(), "GET", "/api/modules/perpustakaan/settings").status, 401);
        EXPECT_EQ(mode_of(folder), 0700u);
        // The -wal and -shm files are SQLite's companions to a database in WAL mode. They are
        // checked while the service runs, because SQLite normally removes them when the last
        // connection closes.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            EXPECT_EQ(mode_of(database.string() + suffix), 0600u) << suffix;
        }
    }
    // The backup runs after the service's block has ended, and its copy must be as private as the
    // original.
    const std::filesystem::path copy = dir.path() / "salinan.db";
    ASSERT_EQ(run_program(kProgram, {"backup", "--db", database.string(), "--to", copy.string()}).exit_code, 0);
    EXPECT_EQ(mode_of(copy), 0600u);
}

TEST(Operations, TheDemoIsNeverServedBeyondThisComputer) {
    TempDir dir;
    const ProgramResult refused =
        run_program(kProgram, {"--db", (dir.path() / "library.db").string(), "--listen", "0.0.0.0:0", "--seed-demo"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_NE(refused.err.find("--seed-demo"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "library.db"));
}

TEST(Operations, ABackupTakenDuringALoanRaceRestoresEveryAcknowledgedLoan) {
    TempDir dir;
    const std::string database = (dir.path() / "library.db").string();
    const std::string backup = (dir.path() / "cadangan.db").string();
    // Ids of loans answered with 201 before the backup began. The copy must hold these; a loan
    // answered later may be in it or not, so later ones are not checked.
    std::set<std::int64_t> before_backup;
    {
        ServiceProcess service(kProgram, {"--db", database, "--listen", "127.0.0.1:0", "--seed-demo"});
        const auto& demo = seed::kDemoAccount;
        const HttpResult signed_in = sign_in(service.port(), std::string(demo.school_code), std::string(demo.api_token),
                                             std::string(demo.login), std::string(demo.password));
        ASSERT_EQ(signed_in.status, 200);
        const HeaderList headers{{"Authorization", "Bearer " + signed_in.json()["data"]["token"].get<std::string>()},
                                 {"Content-Type", "application/json"}};

        std::mutex mutex;
        // The mutex guards this set, which four writers fill while the main thread reads it; stop
        // is atomic because the writers poll it without the lock.
        std::set<std::int64_t> answered;
        std::atomic<bool> stop{false};
        std::vector<std::thread> writers;
        for (int w = 0; w < 4; ++w) {
            writers.emplace_back([&, w] {
                // Borrowers stay within 1 to 180 and books within 1 to 400. Writer 2 in round 45
                // asks for borrower 1 + 182 % 180 = 3 and book 1 + 341 % 400 = 342. In the same
                // round the four writers name four different borrowers, so they seldom block each
                // other.
                for (std::int64_t i = 0; !stop; ++i) {
                    const HttpResult answer = http_request(
                        service.port(), "POST", "/api/modules/perpustakaan/loans",
                        json{{"borrower_id", 1 + (i * 4 + w) % 180}, {"book_id", 1 + (i * 7 + w * 13) % 400}}.dump(),
                        headers);
                    // Other answers are passed over, since a loan may rightly be refused in this
                    // stream; just a 201 is a promise that the loan is stored.
                    if (answer.status == 201) {
                        std::lock_guard lock(mutex);
                        answered.insert(answer.json()["data"]["id"].get<std::int64_t>());
                    }
                }
            });
        }
        // Takes the lock for each reading. The loop below waits for 20 answers, so the backup
        // starts with real loans to preserve and with the writers in full swing.
        const auto answered_count = [&] {
            std::lock_guard lock(mutex);
            return answered.size();
        };
        while (answered_count() < 20) std::this_thread::yield();
        {
            std::lock_guard lock(mutex);
            before_backup = answered;
        }
        const ProgramResult copied = run_program(kProgram, {"backup", "--db", database, "--to", backup});
        // Counted before stop is set: a number above the earlier one shows that loans were still
        // accepted around the copying.
        const std::size_t after_backup = answered_count();
        stop = true;
        // The threads are joined before the ASSERT, because a failed ASSERT leaves the function,
        // and destroying a thread that is still joinable ends the whole test program.
        for (auto& writer : writers) writer.join();
        ASSERT_EQ(copied.exit_code, 0) << copied.err;
        EXPECT_GT(after_backup, before_backup.size()) << "the loans kept coming while the copy was taken";
    }

    // Restore: the copy takes the database's place; the service opens it.
    const std::string restored = (dir.path() / "dipulihkan.db").string();
    // The copy gets a fresh name, so no -wal or -shm file of the original lies beside it and the
    // single file must be complete by itself.
    std::filesystem::copy_file(backup, restored);
    {
        // Started without the demo option, so the school that verifies here can come from the
        // backup alone.
        ServiceProcess service(kProgram, {"--db", restored, "--listen", "127.0.0.1:0"});
        EXPECT_EQ(verify(service.port(), std::string(seed::kDemoAccount.school_code),
                         std::string(seed::kDemoAccount.api_token))
                      .status,
                  200);
    }
    SQLite::Database db(restored, SQLite::OPEN_READWRITE);
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
    // COUNT(*) gives one row even when the loan is absent, so the step always has a column to
    // read: 0 for a lost loan, 1 for a kept one.
    SQLite::Statement find(db, "SELECT COUNT(*) FROM loans WHERE id = ?");
    for (const std::int64_t id : before_backup) {
        find.bind(1, id);
        find.executeStep();
        EXPECT_EQ(find.getColumn(0).getInt(), 1) << "loan " << id;
        // SQLite refuses to bind a new value to a statement that has been stepped and not reset.
        find.reset();
    }
}

}  // namespace
}  // namespace kawira::testing
