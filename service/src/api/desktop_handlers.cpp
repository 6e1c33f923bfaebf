#include "db/write_transaction.hpp"

#include "api/api_error.hpp"
#include "api/envelope.hpp"
#include "api/handlers.hpp"
#include "api/json_body.hpp"
#include "db/account_repository.hpp"
#include "domain/calendar.hpp"
#include "domain/text.hpp"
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

const std::string& stand_in_password_hash() {
    static const std::string hash = security::hash_password(security::random_token("stand-in-"));
    return hash;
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
    security::SignInThrottle& throttle = *context.config.sign_in_throttle;
    const std::string& peer = context.request.peer_address;
    const std::string login_name = required_text(body, "login", "Email, NIP atau nama pengguna");
    const json school_code = body.value("school_identifier", json());
    const std::string login_key = domain::to_lower_ascii(school_code.is_string() ? school_code.get<std::string>() : school_code.dump()) +
                                  "\n" + domain::to_lower_ascii(login_name);
    if (const std::int64_t wait = throttle.wait_seconds(login_key, peer); wait > 0) {
        http::HttpResponse refused = error_response(
            429, "Terlalu banyak percobaan masuk yang gagal. Coba lagi dalam " + std::to_string((wait + 59) / 60) +
                     " menit.");
        refused.headers.emplace_back("Retry-After", std::to_string(wait));
        return refused;
    }
    const db::School school = [&] {
        try {
            return authenticate_school(context, body);
        } catch (const ApiError& refusal) {
            if (refusal.kind() == ErrorKind::unauthorized) throttle.record_failure(login_key, peer);
            throw;
        }
    }();
    const auto password = body.find("password");
    if (password == body.end() || !password->is_string() || password->get_ref<const std::string&>().empty()) {
        throw ApiError(ErrorKind::unprocessable, "Kata sandi wajib diisi.");
    }
    const auto op = db::find_operator_by_login(context.db, school.id, login_name);
    // An unknown login is checked against a stand-in hash, so it takes as long
    // as a wrong password and the answer time does not tell which logins exist.
    const bool password_matches =
        security::verify_password(op ? op->password_hash : stand_in_password_hash(), password->get_ref<const std::string&>());
    if (!op || !password_matches) {
        throttle.record_failure(login_key, peer);
        throw ApiError(ErrorKind::unauthorized, "Email/NIP/nama pengguna atau kata sandi salah.");
    }
    throttle.record_success(login_key);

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
