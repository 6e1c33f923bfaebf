#include "support/http_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace kawira::testing {
namespace {

// Owns the descriptor, so each early return in http_exchange closes it. Copying is barred because
// two owners would close it twice.
class Socket {
public:
    Socket() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

bool send_all(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error instead of a signal that would end the test program.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

nlohmann::json HttpResult::json() const {
    return nlohmann::json::parse(body, nullptr, false);
}

// Names are stored in lower case, so "Content-Type" finds nothing and "content-type" does.
std::string HttpResult::header(const std::string& lower_name) const {
    auto it = headers.find(lower_name);
    return it == headers.end() ? std::string() : it->second;
}

HttpResult http_exchange(std::uint16_t port, const std::string& request, const std::string& source,
                         int receive_timeout_ms) {
    HttpResult result;
    Socket socket;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &local.sin_addr);
    if (::bind(socket.fd(), reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) return result;
    if (receive_timeout_ms > 0) {
        // 1500 ms becomes 1 second and 500000 microseconds.
        timeval limit{receive_timeout_ms / 1000, (receive_timeout_ms % 1000) * 1000};
        setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    if (::connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return result;
    // The server may answer (413) and close before the whole body is sent.
    send_all(socket.fd(), request);

    std::string raw;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(socket.fd(), buffer, sizeof buffer, 0);
        if (n <= 0) break;
        raw.append(buffer, static_cast<std::size_t>(n));
    }
    const auto head_end = raw.find("\r\n\r\n");
    // "HTTP/1.1 200" is 12 characters, with the code at positions 9 to 11.
    if (raw.size() < 12 || head_end == std::string::npos) return result;
    result.status = std::stoi(raw.substr(9, 3));
    std::size_t line_start = raw.find("\r\n") + 2;
    while (line_start < head_end) {
        const std::size_t line_end = raw.find("\r\n", line_start);
        const std::string line = raw.substr(line_start, line_end - line_start);
        const auto colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
            const auto value_start = line.find_first_not_of(' ', colon + 1);
            result.headers[name] = value_start == std::string::npos ? "" : line.substr(value_start);
        }
        // The last header's line end is head_end itself, so this step passes it and the loop
        // stops.
        line_start = line_end + 2;
    }
    result.body = raw.substr(head_end + 4);
    return result;
}

HttpResult http_request(std::uint16_t port, const std::string& method, const std::string& target,
                        const std::string& body, const HeaderList& headers) {
    const bool own_host =
        std::any_of(headers.begin(), headers.end(), [](const auto& header) { return header.first == "Host"; });
    std::string request =
        method + " " + target + " HTTP/1.1\r\n" + (own_host ? "" : "Host: 127.0.0.1\r\n") + "Connection: close\r\n";
    for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
    // A POST, PUT or PATCH without a body still states a length of 0.
    if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    }
    request += "\r\n";
    return http_exchange(port, request + body);
}

}  // namespace kawira::testing
