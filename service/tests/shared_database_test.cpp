// Two service programs on one database file answer as one service: loans,
// sign-in counts, sessions, kept searches, ids and codes are the database's,
// not a process's.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "support/service_process.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// Runs two real service processes over a single database file and checks that a client cannot tell
// which of them answered. TwoInstances arranges data through an in-process TestService, starts
// both programs on its database and sends each request to the instance chosen by an index modulo
// 2. Tests that need contention release their threads together through a latch, then compare the
// HTTP answers, and often the tables themselves, with exact counts. The session token is shared
// state that is filled on first use, so it has to be fetched before threads start sending
// requests.
const std::string kLogin = "/api/perpustakaan/desktop/login";
const std::string kLoans = "/api/modules/perpustakaan/loans";
const std::string kBooks = "/api/modules/perpustakaan/books";

// The test school's database (arranged through the test's own service), with
// two instances of the real program serving it.
class TwoInstances {
public:
    // Both processes get the same arguments, and so the same database file. Port 0 in the listen
    // address lets each take a free port of its own.
    TwoInstances() : first_(KAWIRA_SERVICE_PROGRAM, arguments()), second_(KAWIRA_SERVICE_PROGRAM, arguments()) {}

    TestService& arranged() { return arranged_; }
    // Sends the signal to the first instance and waits for it; its wait status.
    int stop_first(int signal) { return first_.stop(signal); }
    // Instance 0 or 1.
    std::uint16_t port(std::size_t instance) const { return instance % 2 == 0 ? first_.port() : second_.port(); }

    // Builds the HTTP request by hand because the exchange also takes the source address, which
    // lets a test keep its failed sign-ins apart from those of the default 127.0.0.1. It neither
    // reads nor sets token_, so threads may call it without fetching a token first.
    HttpResult sign_in(std::size_t instance, const std::string& password, const std::string& source = "127.0.0.1") {
        const std::string body = json{
            {"school_identifier", kSchoolCode},
            {"api_token", kSchoolToken},
            {"login", kOperatorEmail},
            {"password", password}}.dump();
        return http_exchange(port(instance),
                             "POST " + kLogin + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                                 "Connection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
                                 body,
                             source);
    }

    // A session opened on the first instance.
    std::string token() {
        // Signs in once and then reuses the token. Nothing locks token_, so the first call must be
        // over before several threads send requests.
        if (token_.empty()) {
            const HttpResult answer = sign_in(0, kOperatorPassword);
            // Throws because a test without a session cannot go on, and an empty token would only
            // show up later as unrelated refusals.
            if (answer.status != 200) throw std::runtime_error("sign-in failed: " + answer.body);
            token_ = answer.json()["data"]["token"].get<std::string>();
        }
        return token_;
    }

    // A null body is sent as an empty string, not as the text "null". The first call also signs in
    // on instance 0, so that instance must still be running then; later calls use the stored
    // token.
    HttpResult request(std::size_t instance, const std::string& method, const std::string& target,
                       const json& body = nullptr) {
        return http_request(port(instance), method, target, body.is_null() ? std::string() : body.dump(),
                            {{"Authorization", "Bearer " + token()}, {"Content-Type", "application/json"}});
    }

private:
    std::vector<std::string> arguments() const {
        return {"--db", arranged_.database_path().string(), "--listen", "127.0.0.1:0"};
    }

    // Must stay declared before the two processes: members are built in declaration order, and
    // arguments() reads the database path from here. Destruction runs in reverse, so both process
    // objects are gone before the database's owner is.
    TestService arranged_;
    ServiceProcess first_;
    ServiceProcess second_;
    std::string token_;
};

// Sends every request at the same moment from a thread each, the i-th to
// instance i % 2; the answers in the requests' order.
std::vector<HttpResult> at_once_over_both(TwoInstances& service, const std::string& method, const std::string& target,
                                          const std::vector<json>& bodies) {
    // Signs in before any thread exists; otherwise the threads would race to fill token_.
    service.token();
    // Counts one arrival per request. No thread passes until the last has arrived, so the time
    // spent creating threads does not spread the requests out.
    std::latch start(static_cast<std::ptrdiff_t>(bodies.size()));
    // Sized in advance so that each thread writes only its own element. That needs no lock and
    // keeps the answers in the order of the bodies.
    std::vector<HttpResult> answers(bodies.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The index is captured by value because the loop changes it while the threads run. The
        // rest is captured by reference, which holds only because all threads are joined before
        // this function returns.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            answers[i] = service.request(i, method, target, bodies[i]);
        });
    }
    for (auto& thread : threads) thread.join();
    return answers;
}

TEST(SharedDatabase, FortyBorrowersOverBothInstancesForThreeCopies) {
    TwoInstances service;
    const auto book = service.arranged().add_book("Laskar Pelangi", 3);
    std::vector<json> bodies;
    for (int i = 0; i < 40; ++i) {
        // Starting at 10 keeps the suffix at two digits, so the numbers run from 0090000010 to
        // 0090000049, all distinct and of equal length.
        const auto member =
            service.arranged().add_student("Siswa " + std::to_string(i), "00900000" + std::to_string(10 + i));
        bodies.push_back(
            json{{"borrower_type", "student"}, {"borrower_id", member}, {"book_id", book}, {"loan_days", 7}});
    }
    std::map<int, int> statuses;
    for (const HttpResult& answer : at_once_over_both(service, "POST", kLoans, bodies)) ++statuses[answer.status];
    EXPECT_EQ(statuses[201], 3);
    EXPECT_EQ(statuses[409], 37);
    // With 3 loans granted and 40 - 3 = 37 refused, a third status, such as a server error under
    // contention, would make this fail.
    EXPECT_EQ(statuses.size(), 2u);
    EXPECT_EQ(service.arranged().db().execAndGet("SELECT COUNT(*) FROM loans WHERE status = 'borrowed'").getInt(), 3);
    // Both instances are asked, since one answering from its own older view would still show
    // copies as available.
    for (std::size_t instance : {0u, 1u}) {
        const json record = service.request(instance, "GET", kBooks + "?search=Laskar").json()["data"];
        ASSERT_EQ(record.size(), 1u);
        EXPECT_EQ(record[0]["available_copies"], 0);
    }
}

TEST(SharedDatabase, OneLoanSentFortyTimesOverBothInstancesIsWrittenOnce) {
    TwoInstances service;
    const auto member = service.arranged().add_student("Ani", "0011111111");
    // Five copies are available, so it is the shared request key, not a lack of stock, that must
    // hold the loans down to one.
    const auto book = service.arranged().add_book("Laskar Pelangi", 5);
    const json body{{"borrower_id", member},
                    {"book_id", book},
                    {"loan_days", 7},
                    {"request_key", "6b5c4d3e2f106b5c4d3e2f106b5c4d3e"}};
    const auto answers = at_once_over_both(service, "POST", kLoans, std::vector<json>(40, body));
    int repeats = 0;
    for (const HttpResult& answer : answers) {
        ASSERT_EQ(answer.status, 201) << answer.body;
        // A repeat gets the same 201 and the same loan id as the first; only the "repeat" flag
        // tells them apart, and 39 of the 40 carry it.
        EXPECT_EQ(answer.json()["data"]["id"], answers.front().json()["data"]["id"]);
        if (answer.json().value("repeat", false)) ++repeats;
    }
    EXPECT_EQ(repeats, 39);
    EXPECT_EQ(service.arranged().db().execAndGet("SELECT COUNT(*) FROM loans").getInt(), 1);
}

TEST(SharedDatabase, FiveWrongPasswordsOverBothInstancesHoldBothBack) {
    TwoInstances service;
    // Guesses 0, 2 and 4 go to the first instance, 1 and 3 to the second. Neither sees five
    // failures by itself, so holding back on both needs a shared count.
    for (std::size_t guess = 0; guess < 5; ++guess) {
        EXPECT_EQ(service.sign_in(guess, "salah", "127.0.0.2").status, 401);
    }
    for (std::size_t instance : {0u, 1u}) {
        // The password is right this time, so the 429 can only come from the earlier failures from
        // this address.
        const HttpResult held_back = service.sign_in(instance, kOperatorPassword, "127.0.0.2");
        EXPECT_EQ(held_back.status, 429) << "instance " << instance;
        EXPECT_GT(std::stoi(held_back.header("retry-after")), 0);
    }
}

TEST(SharedDatabase, GuessesSentAtOnceToBothInstancesCheckAtMostFivePasswords) {
    TwoInstances service;
    constexpr std::size_t kGuesses = 30;
    std::latch start(kGuesses);
    std::vector<int> statuses(kGuesses);
    std::vector<std::thread> guessers;
    for (std::size_t i = 0; i < kGuesses; ++i) {
        guessers.emplace_back([&, i] {
            start.arrive_and_wait();
            statuses[i] = service.sign_in(i, "salah-" + std::to_string(i), "127.0.0.2").status;
        });
    }
    for (std::thread& guesser : guessers) guesser.join();
    // Each instance gets 15 of the 30 guesses. Exactly five may reach the password check and get
    // 401; a count read and raised in separate steps could let more through, and separate counts
    // could allow five on each instance.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 401), 5);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), static_cast<long>(kGuesses - 5));
}

TEST(SharedDatabase, ASessionOpenedOnOneInstanceServesTheOther) {
    TwoInstances service;
    const std::string token = service.token();  // opened on the first
    // Sends the token issued by the first instance to the second, which never handled that
    // sign-in.
    const HttpResult settings = service.request(1, "GET", "/api/modules/perpustakaan/settings");
    EXPECT_EQ(settings.status, 200) << settings.body;
    // A session the other instance never saw is refused there too.
    EXPECT_EQ(http_request(service.port(1), "GET", "/api/modules/perpustakaan/settings", {},
                           {{"Authorization", "Bearer kwr_bukan-sesi"}})
                  .status,
              401);
}

// The titles of a search, page by page, each page asked of the next instance.
std::vector<std::string> titles_paged_over_both(TwoInstances& service, const std::string& search,
                                                std::size_t first_instance) {
    std::vector<std::string> titles;
    // Pages start at 1, so with first_instance 0 the first page goes to instance 1, the second to
    // 0 and the third to 1.
    for (int page = 1;; ++page) {
        const HttpResult answer =
            service.request(first_instance + static_cast<std::size_t>(page), "GET",
                            kBooks + "?search=" + search + "&per_page=4&page=" + std::to_string(page));
        EXPECT_EQ(answer.status, 200) << answer.body;
        const json body = answer.json();
        for (const json& book : body["data"]) titles.push_back(book["title"].get<std::string>());
        // The last page is read from each answer, so the loop follows the current number of
        // matches; ten titles at four a page make three pages.
        if (page >= body["meta"]["last_page"].get<int>()) break;
    }
    return titles;
}

TEST(SharedDatabase, AKeptSearchPagedOverBothInstancesSeesAChangeMadeThroughTheOther) {
    TwoInstances service;
    std::vector<std::int64_t> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(service.arranged().add_book("Hikayat Kancil " + std::to_string(i), 1));
    // Both instances keep the search's matches.
    const std::vector<std::string> before = titles_paged_over_both(service, "kancil", 0);
    EXPECT_EQ(before.size(), 10u);
    // Starting from the other instance swaps who serves each page, so after both rounds each
    // instance has served all three pages. Comparing the lists also checks that the order agrees.
    EXPECT_EQ(titles_paged_over_both(service, "kancil", 1), before);

    // A title added through one instance, and one renamed through the other.
    const HttpResult added = service.request(
        1, "POST", kBooks,
        json{{"title", "Hikayat Kancil Baru"}, {"author", "Penulis Uji"}, {"ddc_code", "813"}, {"total_copies", 1}});
    ASSERT_EQ(added.status, 201) << added.body;
    const HttpResult renamed = service.request(
        0, "PUT", kBooks + "/" + std::to_string(ids.front()),
        json{{"title", "Hikayat Pelanduk"}, {"author", "Penulis Uji"}, {"ddc_code", "813"}, {"total_copies", 1}});
    ASSERT_EQ(renamed.status, 200) << renamed.body;

    // One match is added and one is renamed away, so the total is 10 + 1 - 1 = 10 again. The count
    // alone would not reveal a stale list, hence the checks by title; the set's size shows that no
    // title came twice across pages.
    for (std::size_t first : {0u, 1u}) {
        const std::vector<std::string> after = titles_paged_over_both(service, "kancil", first);
        const std::set<std::string> found(after.begin(), after.end());
        EXPECT_EQ(after.size(), 10u);
        EXPECT_EQ(found.size(), 10u);
        EXPECT_TRUE(found.contains("Hikayat Kancil Baru"));
        EXPECT_FALSE(found.contains("Hikayat Kancil 0"));
    }
}

TEST(SharedDatabase, IdsAndCodesHandedOutByBothInstancesNeverCollide) {
    TwoInstances service;
    std::vector<json> books;
    for (int i = 0; i < 24; ++i) {
        books.push_back(json{{"title", "Buku Bersama " + std::to_string(i)},
                             {"author", "Penulis Uji"},
                             {"ddc_code", "813"},
                             {"total_copies", 2}});
    }
    std::set<std::int64_t> ids;
    std::set<std::string> codes;
    for (const HttpResult& answer : at_once_over_both(service, "POST", kBooks, books)) {
        ASSERT_EQ(answer.status, 201) << answer.body;
        ids.insert(answer.json()["data"]["id"].get<std::int64_t>());
        codes.insert(answer.json()["data"]["barcode"].get<std::string>());
    }
    // A set drops duplicates, so its size equals the number of requests only if no id or code was
    // handed out twice.
    EXPECT_EQ(ids.size(), books.size());
    EXPECT_EQ(codes.size(), books.size());

    std::vector<json> loans;
    for (std::size_t i = 0; i < books.size(); ++i) {
        const auto member =
            service.arranged().add_student("Peminjam " + std::to_string(i), "00800000" + std::to_string(10 + i));
        // Each loan pairs its own member with its own title, so none competes for stock and all 24
        // must succeed; what remains under test is the loan ids.
        loans.push_back(json{{"borrower_type", "student"},
                             {"borrower_id", member},
                             {"book_id", *std::next(ids.begin(), static_cast<long>(i))},
                             {"loan_days", 7}});
    }
    std::set<std::int64_t> loan_ids;
    for (const HttpResult& answer : at_once_over_both(service, "POST", kLoans, loans)) {
        ASSERT_EQ(answer.status, 201) << answer.body;
        loan_ids.insert(answer.json()["data"]["id"].get<std::int64_t>());
    }
    EXPECT_EQ(loan_ids.size(), loans.size());

    SQLite::Database& db = service.arranged().db();
    // 24 titles of two copies each make 48 copies, and the distinct count shows that their
    // barcodes differ too.
    EXPECT_EQ(db.execAndGet("SELECT COUNT(*) FROM copies").getInt(), 48);
    EXPECT_EQ(db.execAndGet("SELECT COUNT(DISTINCT barcode) FROM copies").getInt(), 48);
}

TEST(SharedDatabase, KillNineOfOneInstanceLosesNoAnsweredLoanAndTheOtherGoesOn) {
    TwoInstances service;
    std::vector<std::int64_t> members;
    for (int i = 0; i < 120; ++i) {
        members.push_back(
            service.arranged().add_student("Siswa " + std::to_string(i), "00700000" + std::to_string(100 + i)));
    }
    std::vector<std::int64_t> books;
    for (int i = 0; i < 20; ++i) books.push_back(service.arranged().add_book("Buku Tahan " + std::to_string(i), 20));
    // Opens the session while the first instance is alive and before the writers share it.
    service.token();

    std::mutex mutex;
    std::set<std::int64_t> answered;
    std::atomic<bool> killed{false};
    std::atomic<bool> stop{false};
    std::atomic<int> lent{0};
    std::atomic<int> lent_by_survivor_after_kill{0};
    std::vector<std::thread> writers;
    // Writers 0 and 2 use the first instance, which will be killed; 1 and 3 use the second, which
    // goes on.
    for (std::size_t w = 0; w < 4; ++w) {
        writers.emplace_back([&, w] {
            for (std::size_t i = 0; !stop; ++i) {
                const json body{{"borrower_type", "student"},
                                {"borrower_id", members[(i * 4 + w) % members.size()]},
                                {"book_id", books[(i * 7 + w * 3) % books.size()]},
                                {"loan_days", 7}};
                // Read before the request is sent, so a loan sent before the kill but answered
                // after it does not count as proof that the survivor goes on.
                const bool after_kill = killed;
                const HttpResult answer = service.request(w, "POST", kLoans, body);
                if (answer.status != 201) continue;
                // Guards the set of answered ids, which all four writers fill; the counters are
                // atomic.
                std::lock_guard lock(mutex);
                answered.insert(answer.json()["data"]["id"].get<std::int64_t>());
                ++lent;
                if (after_kill && w % 2 == 1) ++lent_by_survivor_after_kill;
            }
        });
    }
    while (lent < 40) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Holds only if the process was ended by the signal, not if it exited by itself.
    EXPECT_TRUE(WIFSIGNALED(service.stop_first(SIGKILL)));
    killed = true;
    while (lent_by_survivor_after_kill < 20) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    // After the join no writer touches the set any more, so it is read below without the lock.
    for (auto& writer : writers) writer.join();

    SQLite::Database& db = service.arranged().db();
    SQLite::Statement present(db, "SELECT COUNT(*) FROM loans WHERE id = ? AND status = 'borrowed'");
    for (std::int64_t id : answered) {
        present.bind(1, id);
        ASSERT_TRUE(present.executeStep());
        EXPECT_EQ(present.getColumn(0).getInt(), 1) << "loan " << id << " was answered 201 but is gone";
        // The statement is prepared once and must be reset before the next id can be bound and
        // run.
        present.reset();
    }
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
    // A copy marked borrowed without an open loan would mean that only part of a loan's write
    // survived the kill.
    EXPECT_EQ(db.execAndGet("SELECT COUNT(*) FROM copies c WHERE c.status = 'borrowed' AND NOT EXISTS "
                            "(SELECT 1 FROM loans l WHERE l.copy_id = c.id AND l.status = 'borrowed')")
                  .getInt(),
              0);
    EXPECT_EQ(service.request(1, "GET", "/api/modules/perpustakaan/settings").status, 200);
}

}  // namespace
}  // namespace kawira::testing
