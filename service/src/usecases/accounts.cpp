/*
 * Checks and carries out changes to schools and operators, each in one write transaction that
 * looks up for itself the school or operator it concerns. A refusal is thrown before commit is
 * reached, so the transaction's destructor rolls back what was begun. Text is checked, and tokens
 * and password hashes are made, before the write lock is taken. Replacing a credential or
 * disabling an operator ends the affected sessions in the same transaction, so neither change
 * lands without the other.
 */
#include "usecases/accounts.hpp"

#include "model/calendar.hpp"
#include "model/domain_error.hpp"
#include "model/time_zone.hpp"
#include "repositories/account_admin.hpp"
#include "repositories/account_repository.hpp"
#include "security/secrets.hpp"
#include "storage/write_transaction.hpp"
#include "text/plain_text.hpp"

namespace kawira::domain {
namespace {

DomainError refusal(const std::string& message) {
    return DomainError(DomainErrorKind::invalid_input, message);
}

// The limit counts code points, not bytes, so a two-byte letter costs one. Malformed UTF-8 and
// control characters give no length and get the same refusal as empty or overlong text.
std::string checked_text(const std::string& text, const char* what, std::size_t max_characters) {
    const auto length = plain_text_length(text);
    if (!length || *length == 0 || *length > max_characters) {
        throw refusal(std::string(what) + " harus diisi, paling banyak " + std::to_string(max_characters) +
                      " karakter, tanpa karakter kendali");
    }
    return text;
}

// Sizes are in bytes, which equal characters here because the allowed set is ASCII: "SMA-1"
// passes, "A" and "SMA 1" are refused.
std::string checked_code(const std::string& code) {
    const bool plain =
        code.size() >= 2 && code.size() <= 40 &&
        code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") == std::string::npos;
    if (!plain) throw refusal("kode sekolah harus 2-40 huruf, angka, '-' atau '_'");
    return code;
}

School school_named(SQLite::Database& db, const std::string& code) {
    auto school = db::find_school_by_code(db, code);
    if (!school) throw DomainError(DomainErrorKind::not_found, "sekolah " + code + " tidak terdaftar");
    return *school;
}

// One login may match several operators; taking the first would change an account the caller did
// not mean, so more than one match is refused.
std::int64_t sole_operator(SQLite::Database& db, const School& school, const std::string& login) {
    const auto ids = db::operators_answering(db, school.id, {login});
    if (ids.empty()) {
        throw DomainError(DomainErrorKind::not_found,
                          "petugas " + login + " tidak ditemukan di sekolah " + school.code);
    }
    if (ids.size() > 1)
        throw refusal(login + " cocok dengan beberapa petugas; sebutkan email, NIP atau nama pengguna yang lain");
    return ids.front();
}

void check_logins_free(SQLite::Database& db, const School& school, const Operator& op) {
    if (!db::operators_answering(db, school.id, {op.email, op.nip, op.username}).empty()) {
        throw DomainError(DomainErrorKind::conflict,
                          "email, NIP atau nama pengguna itu sudah dipakai petugas lain di sekolah " + school.code);
    }
}

}  // namespace

std::string add_school(SQLite::Database& db, const std::string& code, const std::string& name) {
    School school{0, checked_code(code), checked_text(name, "nama sekolah", 200), {}, {}};
    const std::string token = security::random_token("kwr_");
    school.api_token_digest = security::token_digest(token);
    db::WriteTransaction transaction(db);
    // Looked up under the write lock, so no other writer can register the same code between this
    // check and the insert.
    if (db::find_school_by_code(db, school.code)) {
        throw DomainError(DomainErrorKind::conflict, "sekolah " + school.code + " sudah terdaftar");
    }
    db::insert_school(db, school);
    transaction.commit();
    return token;
}

void add_operator(SQLite::Database& db, const OperatorEntry& entry, const PasswordPrompt& new_password) {
    Operator op;
    op.name = checked_text(entry.name, "nama petugas", 200);
    op.email = entry.email;
    op.nip = entry.nip;
    op.username = entry.username;
    op.role = checked_text(entry.role, "peran", 40);
    if (op.email.empty() && op.nip.empty() && op.username.empty()) {
        throw refusal("sebutkan sedikitnya satu nama masuk: --email, --nip atau --username");
    }
    // An operator may lack two of the three logins, so empty ones skip a check that would refuse
    // them.
    for (const std::string* login : {&op.email, &op.nip, &op.username}) {
        if (!login->empty()) checked_text(*login, "nama masuk", 200);
    }
    // A first pass without the write lock: an unknown school or a taken login is refused before
    // the password is asked for.
    check_logins_free(db, school_named(db, entry.school_code), op);
    // Hashing takes long: it is done outside the write transaction, whose checks are made again.
    op.password_hash = security::hash_password(new_password());
    db::WriteTransaction transaction(db);
    const School school = school_named(db, entry.school_code);
    op.school_id = school.id;
    // While the password was being entered and hashed, another writer may have taken one of these
    // logins.
    check_logins_free(db, school, op);
    db::insert_operator(db, op);
    transaction.commit();
}

void change_password(SQLite::Database& db, const std::string& school_code, const std::string& login,
                     const PasswordPrompt& new_password) {
    // Called for its refusals alone, ahead of the prompt. The id is looked up afresh below, since
    // by then the login may match another operator or none.
    sole_operator(db, school_named(db, school_code), login);
    const std::string hash = security::hash_password(new_password());
    db::WriteTransaction transaction(db);
    const std::int64_t id = sole_operator(db, school_named(db, school_code), login);
    db::set_operator_password_hash(db, id, hash);
    db::end_operator_sessions(db, id);
    transaction.commit();
}

std::string rotate_school_token(SQLite::Database& db, const std::string& school_code) {
    const std::string token = security::random_token("kwr_");
    db::WriteTransaction transaction(db);
    // An unknown school throws here, so the token made above is neither stored nor returned.
    const School school = school_named(db, school_code);
    db::set_school_token_digest(db, school.id, security::token_digest(token));
    db::end_school_sessions(db, school.id);
    transaction.commit();
    return token;
}

void disable_operator(SQLite::Database& db, const std::string& school_code, const std::string& login) {
    db::WriteTransaction transaction(db);
    const std::int64_t id = sole_operator(db, school_named(db, school_code), login);
    db::set_operator_disabled(db, id, true);
    db::end_operator_sessions(db, id);
    transaction.commit();
}

void change_school_time_zone(SQLite::Database& db, const std::string& school_code, const std::string& time_zone) {
    // Checked before the lock is taken; the name is then stored as given, so an unknown one must
    // not get past this point.
    if (!TimeZone::named(time_zone)) {
        throw refusal("zona waktu " + time_zone +
                      " tidak dikenal; pakai nama IANA, mis. Asia/Jakarta, Asia/Makassar atau Asia/Jayapura");
    }
    db::WriteTransaction transaction(db);
    const School school = school_named(db, school_code);
    db::set_school_time_zone(db, school.id, time_zone);
    transaction.commit();
}

void end_sessions(SQLite::Database& db, const std::string& school_code, const std::string& login) {
    db::WriteTransaction transaction(db);
    const School school = school_named(db, school_code);
    // An empty login widens this to the whole school, so a caller that means one operator must not
    // pass it on empty.
    if (login.empty()) {
        db::end_school_sessions(db, school.id);
    } else {
        db::end_operator_sessions(db, sole_operator(db, school, login));
    }
    transaction.commit();
}

AccountListing list_accounts(SQLite::Database& db) {
    return AccountListing{db::all_schools(db), db::all_operators(db, now_unix_seconds())};
}

}  // namespace kawira::domain
