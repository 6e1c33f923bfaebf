#include "admin/admin_commands.hpp"

#include <iostream>
#include <stdexcept>

#include "admin/password_input.hpp"
#include "db/account_admin.hpp"
#include "db/database.hpp"
#include "db/write_transaction.hpp"
#include "domain/calendar.hpp"
#include "domain/plain_text.hpp"
#include "domain/time_zone.hpp"
#include "security/secrets.hpp"

namespace kawira::admin {
namespace {

using Failure = std::runtime_error;

std::string checked_text(const std::string& text, const char* what, std::size_t max_characters) {
    const auto length = domain::plain_text_length(text);
    if (!length || *length == 0 || *length > max_characters) {
        throw Failure(std::string(what) + " harus diisi, paling banyak " + std::to_string(max_characters) +
                      " karakter, tanpa karakter kendali");
    }
    return text;
}

std::string checked_code(const std::string& code) {
    const bool plain =
        code.size() >= 2 && code.size() <= 40 &&
        code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_") == std::string::npos;
    if (!plain) throw Failure("kode sekolah harus 2-40 huruf, angka, '-' atau '_'");
    return code;
}

db::School school_named(SQLite::Database& db, const std::string& code) {
    auto school = db::find_school_by_code(db, code);
    if (!school) throw Failure("sekolah " + code + " tidak terdaftar");
    return *school;
}

std::int64_t sole_operator(SQLite::Database& db, const db::School& school, const std::string& login) {
    const auto ids = db::operators_answering(db, school.id, {login});
    if (ids.empty()) throw Failure("petugas " + login + " tidak ditemukan di sekolah " + school.code);
    if (ids.size() > 1)
        throw Failure(login + " cocok dengan beberapa petugas; sebutkan email, NIP atau nama pengguna yang lain");
    return ids.front();
}

void add_school(SQLite::Database& db, const AdminOptions& options) {
    db::School school{0, checked_code(options.school), checked_text(options.name, "nama sekolah", 200), {}, {}};
    const std::string token = security::random_token("kwr_");
    school.api_token_digest = security::token_digest(token);
    db::WriteTransaction transaction(db);
    if (db::find_school_by_code(db, school.code)) throw Failure("sekolah " + school.code + " sudah terdaftar");
    db::insert_school(db, school);
    transaction.commit();
    std::cerr << "Sekolah " << school.code << " dibuat. Token API-nya (simpan sekarang, tidak ditampilkan lagi):\n";
    std::cout << token << std::endl;
}

void add_operator(SQLite::Database& db, const AdminOptions& options) {
    db::Operator op;
    op.name = checked_text(options.name, "nama petugas", 200);
    op.email = options.email;
    op.nip = options.nip;
    op.username = options.username;
    op.role = checked_text(options.role, "peran", 40);
    if (op.email.empty() && op.nip.empty() && op.username.empty()) {
        throw Failure("sebutkan sedikitnya satu nama masuk: --email, --nip atau --username");
    }
    for (const std::string* login : {&op.email, &op.nip, &op.username}) {
        if (!login->empty()) checked_text(*login, "nama masuk", 200);
    }
    const std::string school_code = options.school;
    {
        const db::School school = school_named(db, school_code);
        if (!db::operators_answering(db, school.id, {op.email, op.nip, op.username}).empty()) {
            throw Failure("email, NIP atau nama pengguna itu sudah dipakai petugas lain di sekolah " + school.code);
        }
    }
    op.password_hash = security::hash_password(read_new_password());
    db::WriteTransaction transaction(db);
    const db::School school = school_named(db, school_code);
    op.school_id = school.id;
    if (!db::operators_answering(db, school.id, {op.email, op.nip, op.username}).empty()) {
        throw Failure("email, NIP atau nama pengguna itu sudah dipakai petugas lain di sekolah " + school.code);
    }
    db::insert_operator(db, op);
    transaction.commit();
    std::cerr << "Petugas " << op.name << " ditambahkan ke sekolah " << school.code << ".\n";
}

void set_password(SQLite::Database& db, const AdminOptions& options) {
    sole_operator(db, school_named(db, options.school), options.login);
    const std::string hash = security::hash_password(read_new_password());
    db::WriteTransaction transaction(db);
    const std::int64_t id = sole_operator(db, school_named(db, options.school), options.login);
    db::set_operator_password_hash(db, id, hash);
    db::end_operator_sessions(db, id);  // whoever knew the old password is signed out
    transaction.commit();
    std::cerr << "Kata sandi " << options.login << " diganti; sesi yang terbuka diakhiri.\n";
}

void rotate_token(SQLite::Database& db, const AdminOptions& options) {
    const std::string token = security::random_token("kwr_");
    db::WriteTransaction transaction(db);
    const db::School school = school_named(db, options.school);
    db::set_school_token_digest(db, school.id, security::token_digest(token));
    db::end_school_sessions(db, school.id);  // sessions opened with the old token end with it
    transaction.commit();
    std::cerr << "Token API sekolah " << school.code
              << " diganti; token lama tidak berlaku lagi. Token baru (simpan sekarang, tidak ditampilkan lagi):\n";
    std::cout << token << std::endl;
}

void disable_operator(SQLite::Database& db, const AdminOptions& options) {
    db::WriteTransaction transaction(db);
    const std::int64_t id = sole_operator(db, school_named(db, options.school), options.login);
    db::set_operator_disabled(db, id, true);
    db::end_operator_sessions(db, id);
    transaction.commit();
    std::cerr << "Petugas " << options.login << " dinonaktifkan; sesinya diakhiri.\n";
}

void set_school(SQLite::Database& db, const AdminOptions& options) {
    if (!domain::TimeZone::named(options.time_zone)) {
        throw Failure("zona waktu " + options.time_zone +
                      " tidak dikenal; pakai nama IANA, mis. Asia/Jakarta, Asia/Makassar atau Asia/Jayapura");
    }
    db::WriteTransaction transaction(db);
    const db::School school = school_named(db, options.school);
    db::set_school_time_zone(db, school.id, options.time_zone);
    transaction.commit();
    std::cerr << "Zona waktu sekolah " << school.code << " sekarang " << options.time_zone << ".\n";
}

void end_sessions(SQLite::Database& db, const AdminOptions& options) {
    db::WriteTransaction transaction(db);
    const db::School school = school_named(db, options.school);
    if (options.login.empty()) {
        db::end_school_sessions(db, school.id);
    } else {
        db::end_operator_sessions(db, sole_operator(db, school, options.login));
    }
    transaction.commit();
    std::cerr << "Sesi " << (options.login.empty() ? "semua petugas sekolah " + school.code : options.login)
              << " diakhiri.\n";
}

void list_accounts(SQLite::Database& db) {
    for (const db::School& school : db::all_schools(db)) {
        std::cout << "sekolah\t" << school.code << "\t" << school.name << "\t"
                  << (school.time_zone.empty() ? "zona bawaan layanan" : school.time_zone) << "\n";
    }
    for (const db::OperatorListing& op : db::all_operators(db, domain::now_unix_seconds())) {
        std::cout << "petugas\t" << op.school_code << "\t" << op.name << "\t" << op.email << "\t" << op.nip << "\t"
                  << op.username << "\t" << op.role << "\t" << (op.disabled ? "nonaktif" : "aktif") << "\t"
                  << op.open_sessions << " sesi terbuka\n";
    }
}

}  // namespace

CLI::App* add_admin_commands(CLI::App& app, AdminOptions& options) {
    CLI::App* admin = app.add_subcommand("admin", "Kelola akun: sekolah, token API, petugas dan kata sandinya");
    admin->add_option("--db", options.database, "Berkas basis data SQLite")->required();
    admin->require_subcommand(1);

    CLI::App* school = admin->add_subcommand("add-school", "Daftarkan sekolah; mencetak token API-nya sekali");
    school->add_option("--code", options.school, "Kode sekolah (school_identifier)")->required();
    school->add_option("--name", options.name, "Nama sekolah")->required();

    CLI::App* op = admin->add_subcommand(
        "add-operator", "Tambah petugas; kata sandi dibaca dari terminal atau stdin, bukan dari baris perintah");
    op->add_option("--school", options.school, "Kode sekolah")->required();
    op->add_option("--name", options.name, "Nama petugas")->required();
    op->add_option("--email", options.email, "Email untuk masuk");
    op->add_option("--nip", options.nip, "NIP untuk masuk");
    op->add_option("--username", options.username, "Nama pengguna untuk masuk");
    op->add_option("--role", options.role, "Peran")->capture_default_str();

    CLI::App* password =
        admin->add_subcommand("set-password", "Ganti kata sandi petugas (dibaca dari terminal atau stdin)");
    password->add_option("--school", options.school, "Kode sekolah")->required();
    password->add_option("--login", options.login, "Email, NIP atau nama pengguna petugas")->required();

    CLI::App* school_settings = admin->add_subcommand("set-school", "Ubah pengaturan sekolah: zona waktu hari ini");
    school_settings->add_option("--school", options.school, "Kode sekolah")->required();
    school_settings
        ->add_option("--time-zone", options.time_zone,
                     "Zona waktu IANA sekolah: Asia/Jakarta (WIB), Asia/Makassar (WITA), Asia/Jayapura (WIT)")
        ->required();

    CLI::App* rotate = admin->add_subcommand("rotate-token", "Ganti token API sekolah; mencetak token baru sekali");
    rotate->add_option("--school", options.school, "Kode sekolah")->required();

    CLI::App* disable = admin->add_subcommand("disable-operator", "Nonaktifkan petugas dan akhiri sesinya");
    disable->add_option("--school", options.school, "Kode sekolah")->required();
    disable->add_option("--login", options.login, "Email, NIP atau nama pengguna petugas")->required();

    CLI::App* sessions =
        admin->add_subcommand("end-sessions", "Akhiri sesi petugas sekolah (semua, atau satu petugas)");
    sessions->add_option("--school", options.school, "Kode sekolah")->required();
    sessions->add_option("--login", options.login, "Email, NIP atau nama pengguna petugas (bila hanya satu)");

    admin->add_subcommand("list",
                          "Tampilkan sekolah dan petugas dengan jumlah sesi terbukanya (tanpa token atau kata sandi)");
    return admin;
}

int run_admin_command(const CLI::App& admin, const AdminOptions& options) {
    try {
        auto db = db::open_database(options.database);
        const auto chosen = [&admin](const char* name) { return admin.got_subcommand(name); };
        if (chosen("add-school")) add_school(*db, options);
        if (chosen("add-operator")) add_operator(*db, options);
        if (chosen("set-password")) set_password(*db, options);
        if (chosen("set-school")) set_school(*db, options);
        if (chosen("rotate-token")) rotate_token(*db, options);
        if (chosen("disable-operator")) disable_operator(*db, options);
        if (chosen("end-sessions")) end_sessions(*db, options);
        if (chosen("list")) list_accounts(*db);
    } catch (const std::exception& failure) {
        std::cerr << "kawira-service admin: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace kawira::admin
