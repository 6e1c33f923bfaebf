#include "db/write_transaction.hpp"

#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "db/account_repository.hpp"
#include "domain/calendar.hpp"
#include "security/secrets.hpp"

namespace kawira::api {
namespace {

json school_record(const db::School& school) {
    return json{{"id", school.id}, {"school_name", school.name}, {"name", school.name}, {"school_code", school.code}};
}

db::School authenticate_school(const RequestContext& context, const json& body) {
    const std::string code = required_text(body, "school_identifier", "Kode sekolah");
    const std::string token = required_text(body, "api_token", "Token API");
    const auto school = db::find_school_by_code(context.db, code);
    // The digest is compared even for an unknown school so both refusals take the same path.
    const std::string digest = security::token_digest(token);
    const bool token_matches = school && security::digests_equal(digest, school->api_token_digest);
    if (!token_matches) {
        throw ApiError(ErrorKind::unauthorized,
                       "Kode sekolah atau token API tidak valid. Periksa kembali pengaturan koneksi.");
    }
    return *school;
}

}  // namespace

http::HttpResponse verify_school(RequestContext& context) {
    const db::School school = authenticate_school(context, context.body());
    return envelope(json{{"school_id", school.id},
                         {"school_name", school.name},
                         {"school_code", school.code},
                         {"school", school_record(school)}},
                    "Sekolah berhasil diverifikasi.");
}

http::HttpResponse ping(RequestContext& context) {
    const db::School school = authenticate_school(context, context.body());
    return envelope(json{{"status", "ok"}, {"school_id", school.id}, {"server_time", domain::now_iso_timestamp()}},
                    "Server perpustakaan aktif.");
}

http::HttpResponse login(RequestContext& context) {
    const json body = context.body();
    const db::School school = authenticate_school(context, body);
    const std::string login_name = required_text(body, "login", "Email, NIP atau nama pengguna");
    const auto password = body.find("password");
    if (password == body.end() || !password->is_string() || password->get_ref<const std::string&>().empty()) {
        throw ApiError(ErrorKind::unprocessable, "Kata sandi wajib diisi.");
    }
    const auto op = db::find_operator_by_login(context.db, school.id, login_name);
    if (!op || !security::verify_password(op->password_hash, password->get_ref<const std::string&>())) {
        throw ApiError(ErrorKind::unauthorized, "Email/NIP/nama pengguna atau kata sandi salah.");
    }

    const std::string token = security::random_token("kwr_");
    const std::int64_t now = domain::now_unix_seconds();
    const std::int64_t expires_at = now + context.config.session_ttl_seconds;
    {
        db::WriteTransaction transaction(context.db);
        db::delete_expired_sessions(context.db, now);
        db::insert_session(context.db, security::token_digest(token), db::Session{op->id, school.id}, expires_at);
        transaction.commit();
    }
    const json user{{"id", op->id},       {"name", op->name},         {"email", op->email},
                    {"nip", op->nip},     {"username", op->username}, {"roles", json::array({op->role})}};
    return envelope(json{{"token", token},
                         {"token_type", "Bearer"},
                         {"expires_in", context.config.session_ttl_seconds},
                         {"user", user},
                         {"school", school_record(school)}},
                    "Berhasil masuk.");
}

}  // namespace kawira::api
