#include "usecases/session.hpp"

#include "repositories/account_repository.hpp"
#include "storage/transaction.hpp"
#include "storage/write_transaction.hpp"

#include "model/calendar.hpp"
#include "model/domain_error.hpp"
#include "security/secrets.hpp"
#include "text/text.hpp"

namespace kawira::domain {
namespace {

const std::string& stand_in_password_hash() {
    static const std::string hash = security::hash_password(security::random_token("stand-in-"));
    return hash;
}

}  // namespace

Session authenticate_operator(SQLite::Database& db, std::string_view token, std::string_view school_id_text) {
    const auto session = db::find_live_session(db, security::token_digest(std::string(token)), now_unix_seconds());
    if (!session) {
        throw DomainError(DomainErrorKind::unauthorized,
                          "Sesi petugas tidak valid atau sudah berakhir. Silakan masuk kembali.");
    }
    if (!school_id_text.empty() && school_id_text != std::to_string(session->school_id)) {
        throw DomainError(DomainErrorKind::forbidden, "Sekolah yang diminta tidak sesuai dengan sesi petugas.");
    }
    return *session;
}

domain::School authenticate_school(SQLite::Database& db, const SchoolCredentials& credentials) {
    const auto school = db::find_school_by_code(db, credentials.code);
    // The digest is compared even for an unknown school so both refusals take the same path.
    const std::string digest = security::token_digest(credentials.api_token);
    const bool token_matches = school && security::digests_equal(digest, school->api_token_digest);
    if (!token_matches) {
        throw DomainError(DomainErrorKind::unauthorized,
                          "Kode sekolah atau token API tidak valid. Periksa kembali pengaturan koneksi.");
    }
    return *school;
}

std::string sign_in_key(const std::optional<domain::Operator>& op, std::string_view login) {
    if (op) return "operator\n" + std::to_string(op->id);
    return "login\n" + to_lower_ascii(trim(std::string(login)));
}

std::variant<SignedIn, SignInHeldBack> sign_in(SQLite::Database& db, const SignInThrottle& throttle,
                                               const SignInRequest& request, std::int64_t session_seconds) {
    if (const std::int64_t wait = throttle.peer_wait_seconds(db, request.peer); wait > 0) return SignInHeldBack{wait};
    // The token, the operator and the versions are read from one snapshot, so
    // the versions are those the verified token and operator stood under.
    db::Transaction snapshot(db, db::Transaction::Begin::deferred);
    const domain::School school = [&] {
        try {
            return authenticate_school(db, request.school);
        } catch (const DomainError&) {
            // The refusal is counted in a write transaction of its own, once this read has ended.
            snapshot.commit();
            throttle.record_peer_failure(db, request.peer);
            throw;
        }
    }();
    if (request.password.empty()) throw DomainError(DomainErrorKind::invalid_input, "Kata sandi wajib diisi.");
    const auto op = db::find_operator_by_login(db, school.id, request.login);
    // Taken before the password is checked: a password change, a new API token
    // or a disabling that lands during the check leaves this sign-in behind.
    const auto versions =
        op ? db::find_credential_versions(db, school.id, op->id) : std::optional<domain::CredentialVersions>();
    snapshot.commit();
    auto reservation = throttle.reserve(db, school.id, sign_in_key(op, request.login), request.peer);
    if (!reservation.attempt) return SignInHeldBack{reservation.wait_seconds};
    // An unknown login is checked against a stand-in hash, so it takes as long
    // as a wrong password and the answer time does not tell which logins exist.
    const bool password_matches =
        security::verify_password(op ? op->password_hash : stand_in_password_hash(), request.password);
    if (!op || !versions || !password_matches) {
        reservation.attempt->failed();
        throw DomainError(DomainErrorKind::unauthorized, "Email/NIP/nama pengguna atau kata sandi salah.");
    }
    reservation.attempt->succeeded();

    const std::string token = security::random_token("kwr_");
    const std::int64_t now = now_unix_seconds();
    db::WriteTransaction transaction(db);
    if (db::find_credential_versions(db, school.id, op->id) != versions) {
        throw DomainError(DomainErrorKind::unauthorized,
                          "Akun petugas atau token API sekolah baru saja diubah. Silakan masuk kembali.");
    }
    db::delete_expired_sessions(db, now);
    db::insert_session(db, security::token_digest(token), domain::Session{op->id, school.id}, *versions,
                       now + session_seconds);
    transaction.commit();
    return SignedIn{token, *op, school};
}

}  // namespace kawira::domain
