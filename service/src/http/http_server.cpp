/*
 * Runs libmicrohttpd and turns its callbacks into plain calls of one handler. A new connection is
 * judged by the slots, then counted and given a deadline; its requests gather their body piece by
 * piece, and a complete one becomes an HttpRequest for dispatch, whose HttpResponse is queued.
 * Requests with an oversized body or a control character in the path are refused here and never
 * reach the handler. Callbacks get the HttpServer as a raw pointer, so it must outlive the daemon,
 * which its destructor stops.
 */
#include "http/http_server.hpp"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <cstring>
#include <exception>
#include <vector>

#include "http/request_target.hpp"

namespace kawira::http {
namespace {

// TLS 1.2 and 1.3 only, with forward-secret key exchange (ECDHE) and AEAD
// ciphers: GnuTLS's own defaults still offer TLS 1.0/1.1 and CBC suites with
// plain RSA key exchange, which an eavesdropper's recording could later decrypt.
constexpr const char* kTlsPriorities =
    "SECURE:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:-CIPHER-ALL:+AES-256-GCM:+AES-128-GCM:+CHACHA20-POLY1305:"
    "-MAC-ALL:+AEAD:-KX-ALL:+ECDHE-ECDSA:+ECDHE-RSA:%SERVER_PRECEDENCE";

constexpr const char* kPayloadTooLarge = R"({"message":"Ukuran data yang dikirim melebihi batas 1 MiB."})";
constexpr const char* kControlInPath =
    R"({"message":"Alamat permintaan berisi karakter kendali yang tidak diizinkan."})";
constexpr const char* kInternalError =
    R"({"message":"Terjadi kesalahan pada server perpustakaan. Silakan coba lagi."})";

struct ResponseDeleter {
    void operator()(MHD_Response* r) const { MHD_destroy_response(r); }
};
using ResponseHandle = std::unique_ptr<MHD_Response, ResponseDeleter>;

// State of one request while its body arrives.
struct PendingRequest {
    std::string body;
    bool rejected = false;  // over the limit (413) or a path it cannot route (400): further body bytes are dropped
    bool answered = false;  // the refusal went out before the body
};

MHD_Result queue(MHD_Connection* connection, const HttpResponse& response) {
    // The response object is often a local of the caller and gone before the bytes are sent, so
    // the library must take its own copy of the body.
    ResponseHandle handle(MHD_create_response_from_buffer(response.body.size(), const_cast<char*>(response.body.data()),
                                                          MHD_RESPMEM_MUST_COPY));
    // on_request passes this MHD_NO on, and libmicrohttpd then closes the connection without an
    // answer.
    if (!handle) return MHD_NO;
    MHD_add_response_header(handle.get(), MHD_HTTP_HEADER_CONTENT_TYPE, response.content_type.c_str());
    for (const auto& [name, value] : response.headers) {
        MHD_add_response_header(handle.get(), name.c_str(), value.c_str());
    }
    // The queue holds its own reference to the response, so the handle may drop ours on return.
    return MHD_queue_response(connection, static_cast<unsigned>(response.status), handle.get());
}

// Marks, from the first sight of the request target, a request whose path holds a control character.
char control_in_path_mark;

// What this returns becomes the first *request_state that on_request sees. The mark serves by its
// address alone; its value is never read.
void* on_request_target(void*, const char* uri, MHD_Connection*) {
    return uri != nullptr && path_has_control_character(uri) ? &control_in_path_mark : nullptr;
}

// A refusal at the edge, before any handler: the connection ends after it, since the rest of
// what the peer sent is not read.
MHD_Result queue_and_close(MHD_Connection* connection, int status, const char* body) {
    HttpResponse response;
    response.status = status;
    response.body = body;
    response.headers.emplace_back("Connection", "close");
    return queue(connection, response);
}

// The sized forms keep a value whole even when it holds a NUL byte (%00).
MHD_Result collect_value(void* cls, MHD_ValueKind, const char* key, size_t key_size, const char* value,
                         size_t value_size) {
    auto* target = static_cast<std::map<std::string, std::string>*>(cls);
    // emplace keeps the first value when a key is repeated: ?a=1&a=2 yields "1". A key without a
    // value is stored as an empty string.
    if (key != nullptr)
        target->emplace(std::string(key, key_size), value == nullptr ? std::string() : std::string(value, value_size));
    return MHD_YES;
}

MHD_Result collect_header(void* cls, MHD_ValueKind, const char* key, size_t key_size, const char* value,
                          size_t value_size) {
    // The cast from void* is unchecked and this map type differs from the query's by its
    // comparator, so headers need a collector of their own.
    auto* target = static_cast<std::map<std::string, std::string, CaseInsensitiveLess>*>(cls);
    if (key != nullptr)
        target->emplace(std::string(key, key_size), value == nullptr ? std::string() : std::string(value, value_size));
    return MHD_YES;
}

// Gives the numeric address, or an empty string for a missing address or another address family.
// This text is also the key under which connections are counted.
std::string address_text(const sockaddr* addr) {
    if (addr == nullptr) return {};
    char text[INET6_ADDRSTRLEN] = {};
    if (addr->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(addr)->sin_addr, text, sizeof text);
    } else if (addr->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(addr)->sin6_addr, text, sizeof text);
    }
    return text;
}

std::string peer_address(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    return info != nullptr ? address_text(info->client_addr) : std::string();
}

// Only asks whether there is room; the slot is taken later, when on_connection reports the start.
MHD_Result on_accept(void* cls, const sockaddr* addr, socklen_t) {
    return static_cast<HttpServer*>(cls)->slots().admits(address_text(addr)) ? MHD_YES : MHD_NO;
}

// Lets an oversized body be refused before any of it is read. A request without a declared length
// returns false here and is measured as its chunks arrive.
bool declared_body_too_large(MHD_Connection* connection, std::size_t limit) {
    const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
    if (length == nullptr) return false;
    const std::size_t digits = std::strlen(length);
    // Eighteen digits always fit in 64 bits, so the sum below cannot overflow; a longer text
    // counts as too large without being parsed.
    if (digits > 18) return true;
    unsigned long long declared = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (length[i] < '0' || length[i] > '9') return false;  // MHD itself refuses a malformed length
        declared = declared * 10 + static_cast<unsigned long long>(length[i] - '0');
    }
    // A body of exactly the limit is accepted.
    return declared > limit;
}

// Called several times for one request: first with the headers alone, then once for each piece of
// body, and last with an upload size of 0. *request_state carries the PendingRequest from call to
// call.
MHD_Result on_request(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                      const char* upload_data, size_t* upload_size, void** request_state) {
    auto* server = static_cast<HttpServer*>(cls);
    const std::size_t limit = server->config().max_body_bytes;

    if (*request_state == nullptr || *request_state == &control_in_path_mark) {
        const bool control_in_path = *request_state == &control_in_path_mark;
        // Belongs to the request from here on, and on_completed deletes it.
        auto* pending = new PendingRequest();
        *request_state = pending;
        if (control_in_path) {
            pending->rejected = true;
            pending->answered = true;
            return queue_and_close(connection, 400, kControlInPath);
        }
        if (declared_body_too_large(connection, limit)) {
            pending->rejected = true;
            pending->answered = true;
            return queue_and_close(connection, 413, kPayloadTooLarge);
        }
        // Nothing is queued yet; returning MHD_YES asks the library to go on and deliver the body.
        return MHD_YES;
    }

    auto* pending = static_cast<PendingRequest*>(*request_state);
    if (*upload_size != 0) {
        // A body without a declared length (chunked) is read to its end and
        // only then refused: answering mid-body would reset the connection
        // under the client before it reads the 413. The request time-out
        // bounds how long such a body may keep coming.
        if (!pending->rejected && pending->body.size() + *upload_size > limit) {
            pending->rejected = true;
            pending->body.clear();
            pending->body.shrink_to_fit();
        }
        // Kept or dropped, the piece is then reported as consumed by setting the size to 0; bytes
        // left over would be offered again.
        if (!pending->rejected) pending->body.append(upload_data, *upload_size);
        *upload_size = 0;
        return MHD_YES;
    }
    server->deadline().request_received(connection);
    // A refusal was queued on the first call, and a second response must not follow it.
    if (pending->answered) return MHD_YES;
    if (pending->rejected) return queue_and_close(connection, 413, kPayloadTooLarge);

    HttpRequest request;
    request.method = method;
    request.path = url;
    // The body is moved out rather than copied; pending is left with nothing that is needed later.
    request.body = std::move(pending->body);
    request.peer_address = peer_address(connection);
    MHD_get_connection_values_n(connection, MHD_GET_ARGUMENT_KIND, &collect_value, &request.query);
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, &collect_header, &request.headers);
    return queue(connection, server->dispatch(request));
}

void on_completed(void* cls, MHD_Connection* connection, void** request_state, MHD_RequestTerminationCode) {
    static_cast<HttpServer*>(cls)->deadline().answer_finished(connection);
    delete static_cast<PendingRequest*>(*request_state);
    *request_state = nullptr;
}

// The peer's address is kept with the connection, so its slot is given back under the name it was taken.
void on_connection(void* cls, MHD_Connection* connection, void** socket_context, MHD_ConnectionNotificationCode code) {
    auto* server = static_cast<HttpServer*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        // The deadline is told -1 when the library cannot name the socket.
        server->deadline().opened(connection, info != nullptr ? info->connect_fd : -1);
        // Allocated here and owned by the socket context until the connection closes, when the
        // other branch gives the slot back and deletes it.
        auto* peer = new std::string(peer_address(connection));
        server->slots().opened(*peer);
        *socket_context = peer;
    } else {
        server->deadline().closed(connection);
        auto* peer = static_cast<std::string*>(*socket_context);
        if (peer != nullptr) server->slots().closed(*peer);
        delete peer;
        *socket_context = nullptr;
    }
}

}  // namespace

// The deadline and slots read config_, not the parameter, which has been moved from. Members are
// initialised in the order of their declaration, so config_ must be declared before both.
HttpServer::HttpServer(HttpServerConfig config, HttpHandler handler)
    : config_(std::move(config)),
      handler_(std::move(handler)),
      deadline_(std::chrono::seconds(config_.request_timeout_seconds)),
      slots_(ConnectionSlots::Limits{config_.connection_limit, config_.connections_per_peer,
                                     config_.reserved_connections, config_.few_connections}) {}

// Stopping the daemon here, before the members are destroyed, matters because its callbacks use
// the slots, the deadline and the handler. The pointer is null when start failed.
HttpServer::~HttpServer() {
    if (daemon_ != nullptr) MHD_stop_daemon(daemon_);
}

HttpResponse HttpServer::dispatch(const HttpRequest& request) const {
    // Last line of defence: no exception may unwind into libmicrohttpd.
    try {
        return handler_(request);
    } catch (...) {
        // The client gets a fixed text, so nothing of the exception itself reaches it.
        HttpResponse response;
        response.status = 500;
        response.body = kInternalError;
        return response;
    }
}

// Returns either a running server with an empty error text or a null server with the reason.
HttpServer::StartResult HttpServer::start(const HttpServerConfig& config, HttpHandler handler) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(config.port);
    // Takes numeric IPv4 only; a name such as "localhost" is refused, as nothing is resolved here.
    if (inet_pton(AF_INET, config.address.c_str(), &address.sin_addr) != 1) {
        return {nullptr, "alamat IPv4 tidak valid: " + config.address};
    }
    // Created before the daemon and kept on the heap, so the address handed to the callbacks stays
    // the same when ownership passes to the caller.
    std::unique_ptr<HttpServer> server(new HttpServer(config, std::move(handler)));
    const auto option = [](MHD_OPTION name, intptr_t value, void* pointer = nullptr) {
        return MHD_OptionItem{name, value, pointer};
    };
    std::vector<MHD_OptionItem> options{
        option(MHD_OPTION_SOCK_ADDR, 0, &address),
        option(MHD_OPTION_THREAD_POOL_SIZE, config.threads),
        option(MHD_OPTION_CONNECTION_LIMIT, config.connection_limit),
        option(MHD_OPTION_CONNECTION_TIMEOUT, config.connection_timeout_seconds),
        option(MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(config.connection_memory_limit)),
        option(MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&on_completed), server.get()),
        option(MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&on_connection), server.get()),
        option(MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&on_request_target), nullptr),
    };
    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_AUTO;
    // An empty certificate means plain HTTP.
    if (!config.tls_certificate_pem.empty()) {
        if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
            return {nullptr, "libmicrohttpd di komputer ini dibangun tanpa dukungan TLS"};
        }
        flags |= MHD_USE_TLS;
        // Certificate and key point into the server's own copy of the settings, which lives as
        // long as the daemon; the caller's config may be gone sooner.
        options.push_back(
            option(MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(server->config_.tls_certificate_pem.c_str())));
        options.push_back(option(MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(server->config_.tls_key_pem.c_str())));
        options.push_back(option(MHD_OPTION_HTTPS_PRIORITIES, 0, const_cast<char*>(kTlsPriorities)));
    }
    // The array has no length of its own, so this end mark must come after the TLS options too.
    options.push_back(option(MHD_OPTION_END, 0));
    // The daemon's threads may call back before this returns, so the server has to be fully set up
    // by now.
    server->daemon_ = MHD_start_daemon(flags, config.port, &on_accept, server.get(), &on_request, server.get(),
                                       MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    // Returning here destroys the server, whose destructor finds no daemon to stop.
    if (server->daemon_ == nullptr) {
        return {nullptr, "tidak dapat membuka " + config.address + ":" + std::to_string(config.port) +
                             (config.tls_certificate_pem.empty() ? "" : " (periksa sertifikat dan kunci TLS)")};
    }
    // With port 0 the system picks a free port, so the real one is asked for; the configured port
    // stands in if the library cannot tell.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(server->daemon_, MHD_DAEMON_INFO_BIND_PORT);
    server->port_ = info != nullptr ? info->port : config.port;
    return {std::move(server), {}};
}

}  // namespace kawira::http
