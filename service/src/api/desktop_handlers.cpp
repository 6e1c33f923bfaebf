#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "model/calendar.hpp"
#include "usecases/session.hpp"

namespace kawira::api {
namespace {

json school_record(const domain::School& school) {
    return json{{"id", school.id}, {"school_name", school.name}, {"name", school.name}, {"school_code", school.code}};
}

domain::SchoolCredentials school_credentials(const json& body) {
    return domain::SchoolCredentials{required_text(body, "school_identifier", "Kode sekolah"),
                                     required_text(body, "api_token", "Token API")};
}

}  // namespace

http::HttpResponse verify_school(RequestContext& context) {
    const domain::School school = domain::authenticate_school(context.db, school_credentials(context.body()));
    return envelope(json{{"school_id", school.id},
                         {"school_name", school.name},
                         {"school_code", school.code},
                         {"school", school_record(school)}},
                    "Sekolah berhasil diverifikasi.");
}

http::HttpResponse ping(RequestContext& context) {
    const domain::School school = domain::authenticate_school(context.db, school_credentials(context.body()));
    return envelope(json{{"status", "ok"}, {"school_id", school.id}, {"server_time", domain::now_iso_timestamp()}},
                    "Server perpustakaan aktif.");
}

http::HttpResponse login(RequestContext& context) {
    const json body = context.body();
    domain::SignInRequest request;
    request.peer = context.request.peer_address;
    request.login = required_text(body, "login", "Email, NIP atau nama pengguna");
    request.school = school_credentials(body);
    if (const auto password = body.find("password"); password != body.end() && password->is_string()) {
        request.password = password->get<std::string>();
    }
    const auto outcome =
        domain::sign_in(context.db, *context.config.sign_in_throttle, request, context.config.session_ttl_seconds);
    if (const auto* held_back = std::get_if<domain::SignInHeldBack>(&outcome)) {
        const std::int64_t wait = held_back->wait_seconds;
        http::HttpResponse refused = error_response(429, "Terlalu banyak percobaan masuk yang gagal. Coba lagi dalam " +
                                                             std::to_string((wait + 59) / 60) + " menit.");
        refused.headers.emplace_back("Retry-After", std::to_string(wait));
        return refused;
    }
    const domain::SignedIn& signed_in = std::get<domain::SignedIn>(outcome);
    const domain::Operator& op = signed_in.operator_account;
    const json user{{"id", op.id},   {"name", op.name},         {"email", op.email},
                    {"nip", op.nip}, {"username", op.username}, {"roles", json::array({op.role})}};
    return envelope(json{{"token", signed_in.token},
                         {"token_type", "Bearer"},
                         {"expires_in", context.config.session_ttl_seconds},
                         {"user", user},
                         {"school", school_record(signed_in.school)}},
                    "Berhasil masuk.");
}

}  // namespace kawira::api
