// Limits that keep the service answering its own counters: connections per
// peer, a deadline for a request's header and body, and sign-in throttling.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

HttpResult attempt(TestService& service, const std::string& login, const std::string& password) {
    return service.anonymous(
        "POST", "/api/perpustakaan/desktop/login",
        json{{"school_identifier", kSchoolCode}, {"api_token", kSchoolToken}, {"login", login}, {"password", password}}
            .dump());
}

TEST(Limits, RepeatedWrongPasswordsForALoginAreThrottled) {
    TestService service;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(attempt(service, kOperatorEmail, "salah").status, 401);
    const HttpResult throttled = attempt(service, kOperatorEmail, kOperatorPassword);
    EXPECT_EQ(throttled.status, 429);
    EXPECT_GT(std::stoi(throttled.header("retry-after")), 0);
    EXPECT_FALSE(throttled.json().value("message", "").empty());
    // The same login in another case is the same login.
    EXPECT_EQ(attempt(service, "PETUGAS@smpuji.sch.id", kOperatorPassword).status, 429);
    // Another login of the same peer is not held back by it.
    EXPECT_EQ(attempt(service, "petugas", kOperatorPassword).status, 200);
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

}  // namespace
}  // namespace kawira::testing
