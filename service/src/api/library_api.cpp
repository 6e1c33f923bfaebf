/*
 * Takes each HTTP request from host check to answer. handle refuses unknown hosts, answers
 * preflights and adds the CORS headers; route finds the handler, leases a connection suited to the
 * route's effect, checks access and runs the handler. Exceptions from access checks, database and
 * handlers meet in route, which maps them to status codes, so handlers can simply throw.
 */
#include "api/library_api.hpp"

#include <optional>
#include <stdexcept>

#include <SQLiteCpp/Exception.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include "api/api_error.hpp"
#include "api/routes.hpp"
#include "db/transaction.hpp"
#include "db/write_transaction.hpp"
#include "domain/calendar.hpp"
#include "http/cors_policy.hpp"
#include "security/secrets.hpp"

namespace kawira::api {
namespace {

constexpr std::string_view kApiPrefix = "/api";

// Finds the operator's session from the bearer token or throws: 401 without a live session, 403
// when the request names another school. The scheme is matched exactly, with its capital letter
// and one space.
db::Session authenticate_operator(const http::HttpRequest& request, SQLite::Database& db) {
    const std::string* authorization = request.header("Authorization");
    constexpr std::string_view bearer = "Bearer ";
    if (authorization == nullptr || !authorization->starts_with(bearer) || authorization->size() == bearer.size()) {
        throw ApiError(ErrorKind::unauthorized, "Sesi petugas tidak ditemukan. Silakan masuk terlebih dahulu.");
    }
    // The lookup goes by the token's digest, so the stored sessions must be keyed by the same
    // token_digest.
    const auto session = db::find_live_session(db, security::token_digest(authorization->substr(bearer.size())),
                                               domain::now_unix_seconds());
    if (!session) {
        throw ApiError(ErrorKind::unauthorized, "Sesi petugas tidak valid atau sudah berakhir. Silakan masuk kembali.");
    }
    const std::string* school = request.header("X-School-Id");
    // The header is optional and compared as text, so for school 7 a value of "07" is refused.
    if (school != nullptr && !school->empty() && *school != std::to_string(session->school_id)) {
        throw ApiError(ErrorKind::forbidden, "Sekolah yang diminta tidak sesuai dengan sesi petugas.");
    }
    return *session;
}

}  // namespace

LibraryApi::LibraryApi(db::ConnectionPool& pool, ApiConfig config) : pool_(pool), config_(std::move(config)) {}

http::HttpResponse LibraryApi::handle(const http::HttpRequest& request) const {
    // Comes before everything else, so an unknown host reaches neither the preflight answer nor a
    // handler; this refusal also goes out without CORS headers.
    if (!config_.hosts.allows(request.header("Host"))) {
        return error_response(421, "Nama server pada alamat ini tidak dikenal oleh layanan perpustakaan.");
    }
    // A preflight is answered for any path, before routing and without a session.
    if (request.method == "OPTIONS") return http::preflight_response(request);
    http::HttpResponse response = route(request);
    http::add_cors_headers(request, response);
    spdlog::debug("{} {} -> {}", request.method, request.path, response.status);
    return response;
}

http::HttpResponse LibraryApi::route(const http::HttpRequest& request) const {
    const std::string_view path(request.path);
    // Whole segments only: "/apimodules/…" is not under "/api".
    if (!path.starts_with(kApiPrefix) || (path.size() > kApiPrefix.size() && path[kApiPrefix.size()] != '/')) {
        return error_response(404, "Alamat layanan tidak ditemukan.");
    }
    // "/api/books" leaves "/books", and "/api" alone leaves an empty text.
    const std::string_view relative = path.substr(kApiPrefix.size());

    const Route* found = nullptr;
    bool path_known = false;
    std::vector<std::string> params;
    for (const Route& candidate : routes()) {
        // The search goes on after a path matches with another method, since one path may have
        // several routes; path_known then separates a 405 from a 404. The first route matching
        // both wins, so the order of the table matters.
        if (!match_path(candidate.pattern, relative, params)) continue;
        path_known = true;
        if (candidate.method == request.method) {
            found = &candidate;
            break;
        }
    }
    if (found == nullptr) {
        return path_known ? error_response(405, "Metode permintaan tidak didukung untuk alamat ini.")
                          : error_response(404, "Alamat layanan tidak ditemukan.");
    }

    // The handlers below run from specific to general: SQLite::Exception is itself a
    // std::exception and would lose its 503 if the general one came first.
    try {
        // Checked before a connection is leased, so a refused peer does not occupy the pool.
        if (found->access == Access::export_peer && !config_.export_peers.allows(request.peer_address)) {
            throw ApiError(ErrorKind::forbidden,
                           "Ekspor katalog hanya dapat dibuka dari komputer yang diizinkan oleh layanan perpustakaan.");
        }
        // Waits for the disk only once the connection is handed back (declared before the lease).
        db::DeferredDurability durable;
        auto lease = found->effect == Effect::writes ? pool_.acquire_writer() : pool_.acquire();
        // One read transaction instead of one per statement: the answer is consistent, and the
        // WAL's read lock is taken once.
        std::optional<db::Transaction> snapshot;
        // Opened before the session lookup, so the session and the handler's queries see the same
        // state. It is declared after the lease and so is destroyed before the connection goes
        // back. Writing routes get no transaction here.
        if (found->effect == Effect::reads) snapshot.emplace(*lease, db::Transaction::Begin::deferred);
        RequestContext context{request, *lease, config_, std::move(params), {}};
        if (found->access == Access::operator_session) context.session = authenticate_operator(request, *lease);
        http::HttpResponse response = found->handler(context);
        if (snapshot) {
            // A write here would skip the writers' queue and the wait for the disk.
            if (sqlite3_txn_state((*lease).getHandle(), "main") == SQLITE_TXN_WRITE) {
                throw std::logic_error("a read-only route wrote to the database");
            }
            snapshot->commit();
        }
        return response;
    } catch (const ApiError& error) {
        return error_response(error);
    } catch (const domain::DomainError& error) {
        return error_response(error);
    } catch (const SQLite::Exception& error) {
        // Details go only to the log; the caller gets a general message, with 503 for a busy
        // database because trying again may work.
        spdlog::error("{} {}: database error {} ({})", request.method, request.path, error.getErrorCode(),
                      error.what());
        if (error.getErrorCode() == SQLITE_BUSY) {
            return error_response(503, "Basis data perpustakaan sedang sibuk. Silakan coba lagi sebentar lagi.");
        }
        return error_response(500, "Terjadi kesalahan basis data pada server perpustakaan.");
    } catch (const std::exception& error) {
        spdlog::error("{} {}: {}", request.method, request.path, error.what());
        return error_response(500, "Terjadi kesalahan pada server perpustakaan. Silakan coba lagi.");
    }
}

}  // namespace kawira::api
