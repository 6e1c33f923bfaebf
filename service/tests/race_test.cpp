// Concurrent loans never lend more copies than exist nor exceed a member's quota, nor write one key twice.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

constexpr int kRequests = 40;

// Sends the bodies at the same moment from one thread each; the answers in the bodies' order.
std::vector<HttpResult> lend_all_at_once(TestService& service, const std::vector<json>& bodies) {
    // Fetched once before the threads start, so they share a finished string and no thread signs
    // in during the race.
    const std::string token = service.token();
    // Counts one arrival per body. The last thread to arrive releases the others, so the requests
    // overlap as closely as the machine allows; a count above the number of threads would leave
    // them all waiting and the joins below would never end.
    std::latch start(static_cast<std::ptrdiff_t>(bodies.size()));
    // Sized in full beforehand, so each thread assigns only its own element: no lock is needed and
    // nothing reallocates.
    std::vector<HttpResult> answers(bodies.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // The index is copied because the loop goes on changing it while the thread runs. The rest
        // is taken by reference, which holds because the threads are joined before the function
        // returns.
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            answers[i] = http_request(service.port(), "POST", "/api/modules/perpustakaan/loans", bodies[i].dump(),
                                      {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}});
        });
    }
    for (auto& thread : threads) thread.join();
    return answers;
}

// The same, counting the statuses.
std::map<int, int> lend_concurrently(TestService& service, const std::vector<json>& bodies) {
    std::map<int, int> statuses;
    for (const HttpResult& answer : lend_all_at_once(service, bodies)) ++statuses[answer.status];
    return statuses;
}

TEST(LoanRace, FortyBorrowersForThreeCopies) {
    TestService service;
    const auto book = service.add_book("Laskar Pelangi", 3);
    std::vector<json> bodies;
    for (int i = 0; i < kRequests; ++i) {
        // Adding 10 keeps the suffix at two digits, 10 to 49, so the forty numbers are distinct
        // and all ten digits long.
        const auto member = service.add_student("Siswa " + std::to_string(i), "00900000" + std::to_string(10 + i));
        bodies.push_back(
            json{{"borrower_type", "student"}, {"borrower_id", member}, {"book_id", book}, {"loan_days", 7}});
    }
    const auto statuses = lend_concurrently(service, bodies);
    // at() throws when a status never occurred, which fails the test instead of quietly inserting
    // a zero.
    EXPECT_EQ(statuses.at(201), 3);
    EXPECT_EQ(statuses.at(409), kRequests - 3);
    EXPECT_EQ(statuses.size(), 2u);
    const json record =
        service.post("/api/modules/perpustakaan/qr/scan-book", json{{"code", "BK-00001"}}).json()["data"]["book"];
    EXPECT_EQ(record["available_copies"], 0);
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM loans WHERE status = 'borrowed'").getInt(), 3);
}

TEST(LoanRace, FortyBooksForAMemberOneShortOfTheQuota) {
    TestService service;
    // Two loans are written before the race, so one place of three is left. Every raced book has a
    // copy of its own, so the quota alone can refuse the other 39.
    service.set_setting("student_max_books", 3);
    const auto member = service.add_student("Ani", "0011111111");
    service.lend(member, service.add_book("Sudah Dipinjam 1", 1), "2025-03-01");
    service.lend(member, service.add_book("Sudah Dipinjam 2", 1), "2025-03-01");
    std::vector<json> bodies;
    for (int i = 0; i < kRequests; ++i) {
        const auto book = service.add_book("Buku " + std::to_string(i), 1);
        bodies.push_back(
            json{{"borrower_type", "student"}, {"borrower_id", member}, {"book_id", book}, {"loan_days", 7}});
    }
    const auto statuses = lend_concurrently(service, bodies);
    EXPECT_EQ(statuses.at(201), 1);
    EXPECT_EQ(statuses.at(409), kRequests - 1);
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM loans WHERE status = 'borrowed'").getInt(), 3);
}

TEST(LoanRace, FortyCopiesOfOneRequestWriteOneLoan) {
    TestService service;
    const auto member = service.add_student("Ani", "0011111111");
    const auto book = service.add_book("Laskar Pelangi", 5);
    // With five copies in stock, running out cannot hide a second write.
    const json body{{"borrower_id", member},
                    {"book_id", book},
                    {"loan_days", 7},
                    {"request_key", "5a4b3c2d1e0f5a4b3c2d1e0f5a4b3c2d"}};
    const auto answers = lend_all_at_once(service, std::vector<json>(kRequests, body));
    int repeats = 0;
    for (const HttpResult& answer : answers) {
        ASSERT_EQ(answer.status, 201) << answer.body;
        EXPECT_EQ(answer.json()["data"]["id"], answers.front().json()["data"]["id"]);
        // The answer that wrote the loan has no such field, hence the default of false.
        if (answer.json().value("repeat", false)) ++repeats;
    }
    EXPECT_EQ(repeats, kRequests - 1);
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM loans").getInt(), 1);
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM copies WHERE status = 'borrowed'").getInt(), 1);
}

}  // namespace
}  // namespace kawira::testing
