/*
 * Answers the desktop program's three entry calls: verifying a school, a ping and an operator's
 * sign-in. All three read the same school code and token; the first two authenticate the school
 * directly, while sign-in passes them on with the operator's login and yields either a session or
 * a waiting time.
 */
#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "api/wire_records.hpp"
#include "model/calendar.hpp"
#include "usecases/session.hpp"

namespace kawira::api {
namespace {

domain::SchoolCredentials school_credentials(const RequestBody& body) {
    return domain::SchoolCredentials{required_text(body, "school_identifier", "Kode sekolah"),
                                     required_text(body, "api_token", "Token API")};
}

}  // namespace

http::HttpResponse verify_school(RequestContext& context) {
    const domain::School school = domain::authenticate_school(context.db, school_credentials(context.body()));
    return envelope(verified_school_record(school), "Sekolah berhasil diverifikasi.");
}

http::HttpResponse ping(RequestContext& context) {
    const domain::School school = domain::authenticate_school(context.db, school_credentials(context.body()));
    return envelope(ping_record(school, domain::now_iso_timestamp()), "Server perpustakaan aktif.");
}

http::HttpResponse login(RequestContext& context) {
    const RequestBody body = context.body();
    domain::SignInRequest request;
    request.peer = context.request.peer_address;
    request.login = required_text(body, "login", "Email, NIP atau nama pengguna");
    request.school = school_credentials(body);
    // A missing or non-text password is not refused here; the attempt still goes to sign_in, which
    // decides on it under the throttle.
    if (const rapidjson::Value* password = body.find("password"); password != nullptr && password->IsString()) {
        request.password = string_of(*password);
    }
    const auto outcome =
        domain::sign_in(context.db, context.config.sign_in_throttle, request, context.config.session_ttl_seconds);
    // The outcome is either this or SignedIn, so the std::get below relies on this branch
    // returning.
    if (const auto* held_back = std::get_if<domain::SignInHeldBack>(&outcome)) {
        const std::int64_t wait = held_back->wait_seconds;
        // Minutes are rounded up so that nobody is told to come back too early: 60 seconds give 1
        // minute, 61 give 2. Retry-After carries the exact seconds.
        http::HttpResponse refused = error_response(429, "Terlalu banyak percobaan masuk yang gagal. Coba lagi dalam " +
                                                             std::to_string((wait + 59) / 60) + " menit.");
        refused.headers.emplace_back("Retry-After", std::to_string(wait));
        return refused;
    }
    // The lifetime reported must be the one given to sign_in, so both read the same setting.
    return envelope(sign_in_record(std::get<domain::SignedIn>(outcome), context.config.session_ttl_seconds),
                    "Berhasil masuk.");
}

}  // namespace kawira::api
