// kill -9 while loans are being written: every answered loan survives and the
// database stays sound. Runs the real program, seeded with the demo library.
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "seed/demo_account.hpp"
#include "support/service_process.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// Starts the service as a separate process, lets four threads lend books through it, and kills it
// with SIGKILL while they are still writing. A second process then opens the same database, and
// each loan id that was answered with 201 must appear in its list of borrowed loans. At the end
// the file itself is queried for integrity and for copies and loans that disagree. Both processes
// sign in here for a bearer token, and an empty token means that the sign-in failed.
std::string sign_in(std::uint16_t port) {
    const auto& demo = seed::kDemoAccount;
    const HttpResult answer = http_request(port, "POST", "/api/perpustakaan/desktop/login",
                                           json{{"school_identifier", demo.school_code},
                                                {"api_token", demo.api_token},
                                                {"login", demo.login},
                                                {"password", demo.password}}
                                               .dump(),
                                           {{"Content-Type", "application/json"}});
    return answer.status == 200 ? answer.json()["data"]["token"].get<std::string>() : std::string();
}

TEST(CrashSafety, AnsweredLoansSurviveKillNine) {
    // Declared first so that it is destroyed last, after the process that uses the database in it.
    TempDir dir;
    const std::string database = (dir.path() / "library.db").string();
    std::set<std::int64_t> answered;
    {
        // Port 0 lets the system choose a free port, which port() then reports.
        ServiceProcess service(KAWIRA_SERVICE_PROGRAM, {"--db", database, "--listen", "127.0.0.1:0", "--seed-demo"});
        const std::string token = sign_in(service.port());
        ASSERT_FALSE(token.empty());

        std::mutex mutex;
        std::atomic<bool> stop{false};
        std::atomic<int> successes{0};
        std::vector<std::thread> writers;
        for (int w = 0; w < 4; ++w) {
            // w is captured by value because the loop changes it; the rest is shared by reference
            // until the threads are joined.
            writers.emplace_back([&, w] {
                for (std::int64_t i = 0; !stop; ++i) {
                    // 180 is a multiple of 4, so the remainder keeps the threads on separate
                    // members: thread 0 uses 1, 5, 9 and thread 1 uses 2, 6, 10.
                    const std::int64_t member = 1 + (i * 4 + w) % 180;
                    const std::int64_t book = 1 + (i * 7 + w * 13) % 400;
                    const HttpResult answer =
                        http_request(service.port(), "POST", "/api/modules/perpustakaan/loans",
                                     json{{"borrower_id", member}, {"book_id", book}, {"loan_days", 7}}.dump(),
                                     {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}});
                    // Refusals are skipped. A loan stored but not yet answered at the kill isn't
                    // recorded either, and may be present or absent.
                    if (answer.status == 201) {
                        // Guards the set; counting after the insert means 60 successes imply 60
                        // inserted ids.
                        std::lock_guard lock(mutex);
                        answered.insert(answer.json()["data"]["id"].get<std::int64_t>());
                        ++successes;
                    }
                }
            });
        }
        while (successes < 60) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The kill comes before stop is set, so the writers are still sending requests when it
        // lands.
        const int status = service.stop(SIGKILL);
        EXPECT_TRUE(WIFSIGNALED(status));
        stop = true;
        // Joining ends all use of the process and the set before either is read or destroyed.
        for (auto& writer : writers) writer.join();
    }
    ASSERT_GE(answered.size(), 60u);

    ServiceProcess restarted(KAWIRA_SERVICE_PROGRAM, {"--db", database, "--listen", "127.0.0.1:0", "--seed-demo"});
    const std::string token = sign_in(restarted.port());
    std::set<std::int64_t> present;
    // Walks all pages, since the borrowed loans may exceed the 100 on one page.
    for (int page = 1;; ++page) {
        const HttpResult answer =
            http_request(restarted.port(), "GET",
                         "/api/modules/perpustakaan/loans?status=borrowed&per_page=100&page=" + std::to_string(page),
                         {}, {{"Authorization", "Bearer " + token}});
        ASSERT_EQ(answer.status, 200);
        const json body = answer.json();
        for (const json& loan : body["data"]) present.insert(loan["id"].get<std::int64_t>());
        if (page >= body["meta"]["last_page"].get<int>()) break;
    }
    // Checked in one direction: further loans in the list are allowed.
    for (std::int64_t id : answered)
        EXPECT_TRUE(present.contains(id)) << "loan " << id << " was answered 201 but is gone";

    SQLite::Database check(database, SQLite::OPEN_READONLY);
    EXPECT_EQ(check.execAndGet("PRAGMA integrity_check").getString(), "ok");
    EXPECT_EQ(check.execAndGet("SELECT COUNT(*) FROM schools").getInt(), 1);  // the second --seed-demo added nothing
    // Lending changes a copy and adds a loan. A borrowed copy without an open loan would mean that
    // just half of that survived.
    EXPECT_EQ(check
                  .execAndGet("SELECT COUNT(*) FROM copies c WHERE c.status = 'borrowed' AND NOT EXISTS "
                              "(SELECT 1 FROM loans l WHERE l.copy_id = c.id AND l.status = 'borrowed')")
                  .getInt(),
              0);
}

}  // namespace
}  // namespace kawira::testing
