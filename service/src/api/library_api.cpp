/*
 * Takes a request through host check, preflight, routing, access check, database work and error
 * mapping, in that order. handle() settles the host and OPTIONS, then route() picks an entry of
 * the route table and runs its handler inside DatabaseAccess::run, in the mode the route's Effect
 * maps to. An operator's session is looked up inside that same work, on the handler's own
 * connection. route() turns exceptions into error answers, which lets handle() add the CORS
 * headers to failures too.
 */
#include "api/library_api.hpp"

#include <spdlog/spdlog.h>

#include "api/api_error.hpp"
#include "api/routes.hpp"
#include "http/cors_policy.hpp"
#include "usecases/session.hpp"

namespace kawira::api {
namespace {

constexpr std::string_view kApiPrefix = "/api";

// The operator's session behind the request's bearer token.
domain::Session authenticate_operator(const http::HttpRequest& request, SQLite::Database& db) {
    // The prefix match is exact, case and space included. "Bearer abc" leaves the token "abc";
    // "Bearer " with nothing behind it is refused by the size test, before the database is asked.
    const std::string* authorization = request.header("Authorization");
    constexpr std::string_view bearer = "Bearer ";
    if (authorization == nullptr || !authorization->starts_with(bearer) || authorization->size() == bearer.size()) {
        throw ApiError(ErrorKind::unauthorized, "Sesi petugas tidak ditemukan. Silakan masuk terlebih dahulu.");
    }
    // Optional: without the header an empty view is passed on as the school.
    const std::string* school = request.header("X-School-Id");
    return domain::authenticate_operator(db, std::string_view(*authorization).substr(bearer.size()),
                                         school != nullptr ? std::string_view(*school) : std::string_view());
}

domain::DataEffect data_effect(Effect effect) {
    switch (effect) {
        case Effect::reads:
            return domain::DataEffect::reads;
        case Effect::writes:
            return domain::DataEffect::writes;
        case Effect::signs_in:
            return domain::DataEffect::own_transactions;
    }
    // Reached only by a value outside the enum, which is then handled as a write.
    return domain::DataEffect::writes;
}

}  // namespace

LibraryApi::LibraryApi(db::ConnectionPool& pool, ApiConfig config) : database_(pool), config_(std::move(config)) {}

http::HttpResponse LibraryApi::handle(const http::HttpRequest& request) const {
    // Comes before preflight and routing, so a request for an unknown host gets its 421 without
    // CORS headers.
    if (!config_.hosts.allows(request.header("Host"))) {
        return error_response(421, "Nama server pada alamat ini tidak dikenal oleh layanan perpustakaan.");
    }
    // Must come before route(): no route lists OPTIONS, so a preflight for a known path would end
    // in 405.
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
    // "/api/health" leaves "/health". A bare "/api" leaves an empty path, which fits no pattern
    // and ends in 404.
    const std::string_view relative = path.substr(kApiPrefix.size());

    const Route* found = nullptr;
    bool path_known = false;
    std::vector<std::string> params;
    for (const Route& candidate : routes()) {
        // match_path refills params on each try, so stopping at the first entry with the right
        // method keeps the segments of that entry. A path that fits only under other methods
        // leaves found null and path_known true, hence 405 instead of 404.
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

    try {
        // Checked before run(), so a refused peer costs no database work.
        if (found->access == Access::export_peer && !config_.export_peers.allows(request.peer_address)) {
            throw ApiError(ErrorKind::forbidden,
                           "Ekspor katalog hanya dapat dibuka dari komputer yang diizinkan oleh layanan perpustakaan.");
        }
        http::HttpResponse response;
        auto work = [&](SQLite::Database& db) {
            RequestContext context{request, db, config_, std::move(params), {}};
            if (found->access == Access::operator_session) context.session = authenticate_operator(request, db);
            response = found->handler(context);
        };
        // The answer goes out only after run() has returned; if run() throws, the error answer
        // replaces whatever the handler built.
        database_.run(data_effect(found->effect), work);
        return response;
    } catch (const ApiError& error) {
        return error_response(error);
    } catch (const domain::DomainError& error) {
        return error_response(error);
    } catch (const domain::StorageFailure& error) {
        // Code and text of the failure go to the log, while the client gets a general sentence.
        spdlog::error("{} {}: database error {} ({})", request.method, request.path, error.code(), error.what());
        if (error.busy()) {
            return error_response(503, "Basis data perpustakaan sedang sibuk. Silakan coba lagi sebentar lagi.");
        }
        return error_response(500, "Terjadi kesalahan basis data pada server perpustakaan.");
    } catch (const std::exception& error) {
        spdlog::error("{} {}: {}", request.method, request.path, error.what());
        return error_response(500, "Terjadi kesalahan pada server perpustakaan. Silakan coba lagi.");
    }
}

}  // namespace kawira::api
