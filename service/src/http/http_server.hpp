#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "http/connection_slots.hpp"
#include "http/http_message.hpp"
#include "http/request_deadline.hpp"

struct MHD_Daemon;

namespace kawira::http {

struct HttpServerConfig {
    std::string address = "127.0.0.1";  // IPv4 address to bind
    std::uint16_t port = 0;             // 0 lets the system choose a free port
    unsigned threads = 4;
    unsigned connection_limit = 256;
    unsigned connections_per_peer = 64;  // one address cannot take the others' places
    unsigned reserved_connections = 64;  // kept for peers holding fewer than few_connections
    unsigned few_connections = 4;
    unsigned connection_timeout_seconds = 15;  // silence on an open connection
    unsigned request_timeout_seconds = 10;     // a request's header and body, however they trickle
    std::size_t connection_memory_limit = 64 * 1024;
    std::size_t max_body_bytes = 1024 * 1024;
    std::string tls_certificate_pem;  // both set: HTTPS
    std::string tls_key_pem;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

// libmicrohttpd daemon with a thread pool; every request goes to one handler.
// The daemon stops (and its threads are joined) when the object goes away.
class HttpServer {
public:
    struct StartResult;

    static StartResult start(const HttpServerConfig& config, HttpHandler handler);

    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;
    ~HttpServer();

    std::uint16_t port() const { return port_; }
    const HttpServerConfig& config() const { return config_; }

    // Used by the C callbacks only.
    HttpResponse dispatch(const HttpRequest& request) const;
    RequestDeadline& deadline() { return deadline_; }
    ConnectionSlots& slots() { return slots_; }

private:
    HttpServer(HttpServerConfig config, HttpHandler handler);

    HttpServerConfig config_;
    HttpHandler handler_;
    RequestDeadline deadline_;
    ConnectionSlots slots_;
    MHD_Daemon* daemon_ = nullptr;
    std::uint16_t port_ = 0;
};

struct HttpServer::StartResult {
    std::unique_ptr<HttpServer> server;  // null on failure
    std::string error;
};

}  // namespace kawira::http
