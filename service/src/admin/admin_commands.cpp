/*
 * Builds the command line for account management and runs the command that was parsed.
 * add_admin_commands binds the options to the fields of one AdminOptions, so parsing has to finish
 * before run_admin_command reads that object. run_admin_command opens the database and passes it
 * to the handler of the chosen command; the handlers leave the work to the domain functions and
 * print the outcome. Messages for the operator go to stderr, tokens and the account listing to
 * stdout, so that output can be redirected without the text around it. Failures travel as
 * exceptions to one catch, which makes them exit status 1.
 */
#include "admin/admin_commands.hpp"

#include <iostream>

#include "admin/password_input.hpp"
#include "storage/database.hpp"
#include "usecases/accounts.hpp"

namespace kawira::admin {
namespace {

void add_school(SQLite::Database& db, const AdminOptions& options) {
    // The returned token has to be shown here: list_accounts prints no tokens, and rotate-token
    // would replace it.
    const std::string token = domain::add_school(db, options.school, options.name);
    std::cerr << "Sekolah " << options.school << " dibuat. Token API-nya (simpan sekarang, tidak ditampilkan lagi):\n";
    std::cout << token << std::endl;
}

void add_operator(SQLite::Database& db, const AdminOptions& options) {
    // read_new_password is passed as a function and not called here, so the password is read when
    // the domain function asks for it. It throws when the entry is too short or the two entries
    // differ.
    domain::add_operator(
        db,
        domain::OperatorEntry{options.school, options.name, options.email, options.nip, options.username, options.role},
        read_new_password);
    std::cerr << "Petugas " << options.name << " ditambahkan ke sekolah " << options.school << ".\n";
}

void set_password(SQLite::Database& db, const AdminOptions& options) {
    // The password comes through the same callback as in add_operator.
    domain::change_password(db, options.school, options.login, read_new_password);
    std::cerr << "Kata sandi " << options.login << " diganti; sesi yang terbuka diakhiri.\n";
}

void rotate_token(SQLite::Database& db, const AdminOptions& options) {
    const std::string token = domain::rotate_school_token(db, options.school);
    std::cerr << "Token API sekolah " << options.school
              << " diganti; token lama tidak berlaku lagi. Token baru (simpan sekarang, tidak ditampilkan lagi):\n";
    std::cout << token << std::endl;
}

void disable_operator(SQLite::Database& db, const AdminOptions& options) {
    domain::disable_operator(db, options.school, options.login);
    std::cerr << "Petugas " << options.login << " dinonaktifkan; sesinya diakhiri.\n";
}

void set_school(SQLite::Database& db, const AdminOptions& options) {
    domain::change_school_time_zone(db, options.school, options.time_zone);
    std::cerr << "Zona waktu sekolah " << options.school << " sekarang " << options.time_zone << ".\n";
}

void end_sessions(SQLite::Database& db, const AdminOptions& options) {
    domain::end_sessions(db, options.school, options.login);
    // An empty login stands for the whole school, so the message names the school instead. For
    // school A1 without a login it reads "Sesi semua petugas sekolah A1 diakhiri."
    std::cerr << "Sesi " << (options.login.empty() ? "semua petugas sekolah " + options.school : options.login)
              << " diakhiri.\n";
}

// Writes tab-separated lines whose first column tells the kind, "sekolah" or "petugas". Operator
// lines carry their school's code, which links them to the school lines printed before them.
void list_accounts(SQLite::Database& db) {
    const domain::AccountListing accounts = domain::list_accounts(db);
    for (const domain::School& school : accounts.schools) {
        // An empty time zone means the school has none of its own, and a fixed phrase keeps the
        // column filled.
        std::cout << "sekolah\t" << school.code << "\t" << school.name << "\t"
                  << (school.time_zone.empty() ? "zona bawaan layanan" : school.time_zone) << "\n";
    }
    for (const domain::OperatorListing& op : accounts.operators) {
        std::cout << "petugas\t" << op.school_code << "\t" << op.name << "\t" << op.email << "\t" << op.nip << "\t"
                  << op.username << "\t" << op.role << "\t" << (op.disabled ? "nonaktif" : "aktif") << "\t"
                  << op.open_sessions << " sesi terbuka\n";
    }
}

}  // namespace

CLI::App* add_admin_commands(CLI::App& app, AdminOptions& options) {
    CLI::App* admin = app.add_subcommand("admin", "Kelola akun: sekolah, token API, petugas dan kata sandinya");
    // This option belongs to admin itself, so it stands before the command: admin --db PATH list.
    admin->add_option("--db", options.database, "Berkas basis data SQLite")->required();
    // Exactly one command per run. The row of separate ifs in run_admin_command relies on this, as
    // nothing there stops after a match.
    admin->require_subcommand(1);

    CLI::App* school = admin->add_subcommand("add-school", "Daftarkan sekolah; mencetak token API-nya sekali");
    // Fills the same field as --school in the other commands, which is harmless because one run
    // takes one command.
    school->add_option("--code", options.school, "Kode sekolah (school_identifier)")->required();
    school->add_option("--name", options.name, "Nama sekolah")->required();

    CLI::App* op = admin->add_subcommand(
        "add-operator", "Tambah petugas; kata sandi dibaca dari terminal atau stdin, bukan dari baris perintah");
    op->add_option("--school", options.school, "Kode sekolah")->required();
    op->add_option("--name", options.name, "Nama petugas")->required();
    // The parser accepts an operator without an email, NIP or username; what is left out reaches
    // the domain function as an empty string.
    op->add_option("--email", options.email, "Email untuk masuk");
    op->add_option("--nip", options.nip, "NIP untuk masuk");
    op->add_option("--username", options.username, "Nama pengguna untuk masuk");
    // capture_default_str copies the field's present value, "librarian", into the help text, so
    // the default must be set before this call.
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
    // Not required here, unlike in set-password and disable-operator: leaving it out ends the
    // sessions of the whole school.
    sessions->add_option("--login", options.login, "Email, NIP atau nama pengguna petugas (bila hanya satu)");

    admin->add_subcommand("list",
                          "Tampilkan sekolah dan petugas dengan jumlah sesi terbukanya (tanpa token atau kata sandi)");
    return admin;
}

int run_admin_command(const CLI::App& admin, const AdminOptions& options) {
    try {
        // Opened inside the try, so a database that fails to open with an exception is reported
        // like a failed command.
        auto db = db::open_database(options.database);
        // The names tested below must match those registered in add_admin_commands letter for
        // letter, or a command would parse without reaching its handler.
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
