// Concurrent loans never lend more copies than exist nor exceed a member's quota.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

constexpr int kRequests = 40;

// Sends the bodies at the same moment from one thread each; counts the statuses.
std::map<int, int> lend_concurrently(TestService& service, const std::vector<json>& bodies) {
    // Fetched once before the threads start, so they merely read it and the race contains nothing
    // but loan requests.
    const std::string token = service.token();
    // The count must equal the number of threads: the last arrival releases all of them, and with
    // a higher count they would wait forever.
    std::latch start(static_cast<std::ptrdiff_t>(bodies.size()));
    std::mutex mutex;
    std::map<int, int> statuses;
    std::vector<std::thread> threads;
    for (const json& body : bodies) {
        // Each thread owns a copy of its body; the rest is captured by reference, which holds
        // because all threads are joined before the function returns.
        threads.emplace_back([&, body] {
            start.arrive_and_wait();
            const HttpResult answer =
                http_request(service.port(), "POST", "/api/modules/perpustakaan/loans", body.dump(),
                             {{"Authorization", "Bearer " + token}, {"Content-Type", "application/json"}});
            // Locked only after the answer is in, so the requests themselves overlap.
            std::lock_guard lock(mutex);
            ++statuses[answer.status];
        });
    }
    for (auto& thread : threads) thread.join();
    return statuses;
}

TEST(LoanRace, FortyBorrowersForThreeCopies) {
    TestService service;
    const auto book = service.add_book("Laskar Pelangi", 3);
    std::vector<json> bodies;
    for (int i = 0; i < kRequests; ++i) {
        // Yields ten-digit numbers from 0090000010 to 0090000049, different for every pupil.
        const auto member = service.add_student("Siswa " + std::to_string(i), "00900000" + std::to_string(10 + i));
        bodies.push_back(
            json{{"borrower_type", "student"}, {"borrower_id", member}, {"book_id", book}, {"loan_days", 7}});
    }
    // Each pupil asks once, so copies are the limit: 3 loans and 37 conflicts. Two distinct
    // statuses in the map rule out a stray 500.
    const auto statuses = lend_concurrently(service, bodies);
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
    service.set_setting("student_max_books", 3);
    const auto member = service.add_student("Ani", "0011111111");
    // Two of the three allowed loans are used up before the race.
    service.lend(member, service.add_book("Sudah Dipinjam 1", 1), "2025-03-01");
    service.lend(member, service.add_book("Sudah Dipinjam 2", 1), "2025-03-01");
    std::vector<json> bodies;
    for (int i = 0; i < kRequests; ++i) {
        // Every request names a book of its own with a free copy, so the quota alone can cause the
        // conflicts. One request wins, which makes 2 + 1 = 3 open loans.
        const auto book = service.add_book("Buku " + std::to_string(i), 1);
        bodies.push_back(
            json{{"borrower_type", "student"}, {"borrower_id", member}, {"book_id", book}, {"loan_days", 7}});
    }
    const auto statuses = lend_concurrently(service, bodies);
    EXPECT_EQ(statuses.at(201), 1);
    EXPECT_EQ(statuses.at(409), kRequests - 1);
    EXPECT_EQ(service.db().execAndGet("SELECT COUNT(*) FROM loans WHERE status = 'borrowed'").getInt(), 3);
}

}  // namespace
}  // namespace kawira::testing
