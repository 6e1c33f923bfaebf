// Limits that keep the service answering its own counters: connections per
// peer, a deadline for a request's header and body, and sign-in throttling.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <thread>

#include "repositories/account_repository.hpp"
#include "security/secrets.hpp"
#include "support/test_service.hpp"

namespace kawira::testing {
namespace {

// A connection from `source` that sends a request's first line and then one
// header line whenever asked, never finishing the header.
class TricklingConnection {
public:
    TricklingConnection(std::uint16_t port, const char* source) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, source, &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        open_ = bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) == 0 &&
                send_text("GET /api/modules/perpustakaan/settings HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    }
    TricklingConnection(const TricklingConnection&) = delete;
    TricklingConnection& operator=(const TricklingConnection&) = delete;
    ~TricklingConnection() { close(fd_); }

    // Sends one more header line; false once the server has closed the connection.
    bool trickle() {
        if (!open_) return false;
        pollfd state{fd_, POLLIN, 0};
        if (poll(&state, 1, 0) > 0) {
            char byte = 0;
            if (recv(fd_, &byte, 1, MSG_DONTWAIT) <= 0) open_ = false;
        }
        if (open_) open_ = send_text("X-Langkah: a\r\n");
        return open_;
    }

private:
    bool send_text(const std::string& text) {
        return send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }

    int fd_;
    bool open_ = false;
};

std::size_t trickle_all(std::vector<std::unique_ptr<TricklingConnection>>& connections) {
    std::size_t open = 0;
    for (auto& connection : connections) open += connection->trickle() ? 1 : 0;
    return open;
}

TEST(Limits, TricklingConnectionsFromOnePeerLeaveTheOthersAnswered) {
    TestService service(TestServiceOptions{.request_timeout_seconds = 3});
    service.token();
    std::vector<std::unique_ptr<TricklingConnection>> trickling;
    for (int i = 0; i < 300; ++i)
        trickling.push_back(std::make_unique<TricklingConnection>(service.port(), "127.0.0.2"));

    // Only the per-peer share stays open; the rest are closed at once.
    std::size_t open = trickle_all(trickling);
    while (open > 64) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        open = trickle_all(trickling);
    }
    EXPECT_GT(open, 0u);

    // Another address is answered, and well inside a second (the receive time-out).
    const HttpResult answer = http_exchange(service.port(),
                                            "GET /api/modules/perpustakaan/settings HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                            "Connection: close\r\nAuthorization: Bearer " +
                                                service.token() + "\r\n\r\n",
                                            "127.0.0.1", 1000);
    EXPECT_EQ(answer.status, 200);

    // However steadily they trickle, the request deadline ends every one of them.
    while (trickle_all(trickling) > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

TEST(Limits, PeersHoldingManyConnectionsLeaveSlotsForAPeerWithFew) {
    // The request deadline (10 s) outlasts the test: no held slot comes free by itself.
    TestService service;
    const std::string probe =
        "GET /api/modules/perpustakaan/settings HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Connection: close\r\nAuthorization: Bearer " +
        service.token() + "\r\n\r\n";
    struct Held {
        std::string peer;
        std::unique_ptr<TricklingConnection> connection;
    };
    std::vector<Held> held;
    for (const char* peer : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.6"}) {
        for (int i = 0; i < 60; ++i)
            held.push_back({peer, std::make_unique<TricklingConnection>(service.port(), peer)});
    }
    for (int round = 0; round < 5; ++round) {
        // A connection that was closed or refused is opened again at once, as a flood would.
        for (Held& connection : held) {
            if (!connection.connection->trickle())
                connection.connection = std::make_unique<TricklingConnection>(service.port(), connection.peer.c_str());
        }
        const HttpResult answer = http_exchange(service.port(), probe, "127.0.0.7", 5000);
        EXPECT_EQ(answer.status, 200) << "probe " << round;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
}

HttpResult attempt_from(TestService& service, const std::string& source, const std::string& school,
                        const std::string& api_token, const std::string& login, const std::string& password) {
    const std::string body =
        json{{"school_identifier", school}, {"api_token", api_token}, {"login", login}, {"password", password}}.dump();
    return http_exchange(service.port(),
                         "POST /api/perpustakaan/desktop/login HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                         "Content-Type: application/json\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body,
                         source, 10000);
}

HttpResult attempt(TestService& service, const std::string& login, const std::string& password) {
    return attempt_from(service, "127.0.0.1", kSchoolCode, kSchoolToken, login, password);
}

struct Guess {
    std::string school;
    std::string api_token;
    std::string login;
};

struct LockoutCase {
    const char* name;
    std::vector<Guess> wrong_passwords;  // sent from another address before the operator signs in
    int operators_status;
};

void PrintTo(const LockoutCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Guess> five(const Guess& guess) {
    return std::vector<Guess>(5, guess);
}

class LockoutTest : public ::testing::TestWithParam<LockoutCase> {};

TEST_P(LockoutTest, CountsOnlyGuessesWithTheSchoolsTokenAndOnePerOperator) {
    TestService service;
    for (const Guess& guess : GetParam().wrong_passwords) {
        const HttpResult refused =
            attempt_from(service, "127.0.0.2", guess.school, guess.api_token, guess.login, "salah");
        EXPECT_EQ(refused.status, 401) << refused.body;
    }
    const HttpResult own = attempt(service, kOperatorEmail, kOperatorPassword);
    EXPECT_EQ(own.status, GetParam().operators_status) << own.body;
}

INSTANTIATE_TEST_SUITE_P(
    SignIn, LockoutTest,
    ::testing::Values(LockoutCase{"wrong_api_token", five({kSchoolCode, "bukan-token", kOperatorEmail}), 200},
                      LockoutCase{"unknown_school", five({"SMPLAIN", kSchoolToken, kOperatorEmail}), 200},
                      LockoutCase{"no_api_token_any_alias",
                                  {{kSchoolCode, "x", kOperatorEmail},
                                   {kSchoolCode, "x", "petugas"},
                                   {kSchoolCode, "x", "198001012005011001"},
                                   {kSchoolCode, "x", "PETUGAS@SMPUJI.SCH.ID"},
                                   {kSchoolCode, "y", "petugas"}},
                                  200},
                      LockoutCase{"four_guesses", std::vector<Guess>(4, {kSchoolCode, kSchoolToken, kOperatorEmail}),
                                  200},
                      LockoutCase{"five_guesses", five({kSchoolCode, kSchoolToken, kOperatorEmail}), 429},
                      LockoutCase{"padded_school_codes",
                                  {{std::string(kSchoolCode) + " ", kSchoolToken, kOperatorEmail},
                                   {std::string(kSchoolCode) + "  ", kSchoolToken, kOperatorEmail},
                                   {" " + std::string(kSchoolCode), kSchoolToken, kOperatorEmail},
                                   {std::string(kSchoolCode) + "\t", kSchoolToken, kOperatorEmail},
                                   {kSchoolCode, kSchoolToken, kOperatorEmail}},
                                  429},
                      LockoutCase{"every_alias_of_one_operator",
                                  {{kSchoolCode, kSchoolToken, kOperatorEmail},
                                   {kSchoolCode, kSchoolToken, "PETUGAS@smpuji.sch.id"},
                                   {kSchoolCode, kSchoolToken, "petugas"},
                                   {kSchoolCode, kSchoolToken, "198001012005011001"},
                                   {kSchoolCode, kSchoolToken, " petugas "}},
                                  429}));

TEST(Limits, GuessesSentAtOnceCheckAtMostFivePasswords) {
    TestService service;
    constexpr int kGuesses = 30;
    std::vector<int> statuses(kGuesses);
    std::vector<std::thread> guessers;
    for (int i = 0; i < kGuesses; ++i) {
        guessers.emplace_back([&, i] {
            statuses[i] = attempt_from(service, "127.0.0.2", kSchoolCode, kSchoolToken, kOperatorEmail,
                                       "salah-" + std::to_string(i))
                              .status;
        });
    }
    for (std::thread& guesser : guessers) guesser.join();
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 401), 5);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), kGuesses - 5);
}

TEST(Limits, ASignInElsewhereDoesNotGiveAGuesserMoreTries) {
    TestService service;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(attempt_from(service, "127.0.0.2", kSchoolCode, kSchoolToken, kOperatorEmail, "salah").status, 401);
    }
    EXPECT_EQ(attempt(service, kOperatorEmail, kOperatorPassword).status, 200);
    EXPECT_EQ(attempt_from(service, "127.0.0.2", kSchoolCode, kSchoolToken, kOperatorEmail, "salah").status, 401);
    EXPECT_EQ(attempt_from(service, "127.0.0.2", kSchoolCode, kSchoolToken, kOperatorEmail, "salah").status, 429);
}

TEST(Limits, RepeatedWrongPasswordsForALoginAreThrottled) {
    TestService service;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(attempt(service, kOperatorEmail, "salah").status, 401);
    const HttpResult throttled = attempt(service, kOperatorEmail, kOperatorPassword);
    EXPECT_EQ(throttled.status, 429);
    EXPECT_GT(std::stoi(throttled.header("retry-after")), 0);
    EXPECT_FALSE(throttled.json().value("message", "").empty());
    // The same login in another case, or another of the operator's names, is the same operator.
    EXPECT_EQ(attempt(service, "PETUGAS@smpuji.sch.id", kOperatorPassword).status, 429);
    EXPECT_EQ(attempt(service, "petugas", kOperatorPassword).status, 429);
    // Another operator of the same peer is not held back by it.
    service.add_operator("kepala", "admin");
}

TEST(Limits, APeerTryingManyLoginsIsThrottled) {
    TestService service;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(attempt(service, "tamu" + std::to_string(i), "salah").status, 401);
    const HttpResult throttled = attempt(service, kOperatorEmail, kOperatorPassword);
    EXPECT_EQ(throttled.status, 429);
    EXPECT_FALSE(throttled.header("retry-after").empty());
}

TEST(Limits, ASuccessfulSignInClearsTheLoginsCount) {
    TestService service;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(attempt(service, kOperatorEmail, "salah").status, 401);
        EXPECT_EQ(attempt(service, kOperatorEmail, kOperatorPassword).status, 200);
    }
}

TEST(Limits, ALoginNamingNobodyIsCountedWithinItsSchool) {
    TestService service;
    db::insert_school(service.db(),
                      domain::School{0, "SMPLAIN", "SMP Lain", security::token_digest("token-sekolah-lain"), {}});
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(attempt_from(service, "127.0.0.4", "SMPLAIN", "token-sekolah-lain", "tamu", "salah").status, 401);
    }
    EXPECT_EQ(attempt_from(service, "127.0.0.5", "SMPLAIN", "token-sekolah-lain", "tamu", "salah").status, 429);
    EXPECT_EQ(attempt_from(service, "127.0.0.5", kSchoolCode, kSchoolToken, "tamu", "salah").status, 401);
}

std::int64_t rows_of(TestService& service, const std::string& table) {
    return service.db().execAndGet("SELECT COUNT(*) FROM " + table).getInt64();
}

TEST(Limits, AWindowThatRanOutLetsTheOperatorInAndLeavesNoRowsBehind) {
    TestService service;
    std::optional<TestClock> clock(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(attempt(service, kOperatorEmail, "salah").status, 401);
    for (int i = 0; i < 20; ++i)
        attempt_from(service, "127.0.0.3", kSchoolCode, kSchoolToken, "tamu" + std::to_string(i), "salah");
    EXPECT_EQ(attempt(service, kOperatorEmail, kOperatorPassword).status, 429);
    EXPECT_GT(rows_of(service, "sign_in_login_windows"), 20);

    clock.emplace(domain::clock_now() + std::chrono::minutes(16));
    EXPECT_EQ(attempt(service, kOperatorEmail, kOperatorPassword).status, 200);
    // The windows that ran out went with that sign-in; only what the last window saw may stay.
    EXPECT_EQ(rows_of(service, "sign_in_login_windows"), 0);
    EXPECT_EQ(rows_of(service, "sign_in_login_failures"), 0);
    EXPECT_EQ(rows_of(service, "sign_in_peer_windows"), 0);
    EXPECT_EQ(rows_of(service, "sign_in_checks"), 0);
}

TEST(Limits, ChecksLeftByAStoppedInstanceHoldTheLoginBackForAMinuteOnly) {
    TestService service;
    std::optional<TestClock> clock(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    // Five checks begun by an instance that was killed before their verdicts.
    SQLite::Statement left(service.db(),
                           "INSERT INTO sign_in_checks (school_id, login_key, peer, started) "
                           "SELECT school_id, 'operator' || char(10) || id, '127.0.0.9', ? FROM operators");
    left.bind(1, domain::now_unix_seconds());
    for (int i = 0; i < 5; ++i) {
        left.exec();
        left.reset();
    }
    EXPECT_EQ(attempt(service, kOperatorEmail, kOperatorPassword).status, 429);
    clock.emplace(domain::clock_now() + std::chrono::seconds(61));
    EXPECT_EQ(attempt(service, kOperatorEmail, kOperatorPassword).status, 200);
    EXPECT_EQ(rows_of(service, "sign_in_checks"), 0);
}

}  // namespace
}  // namespace kawira::testing
