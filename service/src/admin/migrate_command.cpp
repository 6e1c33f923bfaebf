/*
 * Moves a library from a SQLite file to PostgreSQL and prints a comparison of the tables.
 * run_migrate checks the target address, opens both databases and leaves the copying to
 * db::copy_library, whose result holds the row counts and checksums of both sides and tells
 * whether the copy was committed. The table goes to stdout and the verdict to stderr.
 */
#include "admin/migrate_command.hpp"

#include <iostream>

#include "storage/database.hpp"
#include "storage/library_copy.hpp"
#include "storage/postgres_connection.hpp"

namespace kawira::admin {

CLI::App* add_migrate_command(CLI::App& app, MigrateOptions& options) {
    CLI::App* command = app.add_subcommand(
        "migrate", "Pindahkan semua sekolah dari berkas SQLite ke basis data PostgreSQL yang masih kosong");
    command->add_option("--from", options.from, "Berkas basis data SQLite")->required()->check(CLI::ExistingFile);
    command
        ->add_option("--to", options.to,
                     "Alamat PostgreSQL, mis. postgresql://kawira@db.yayasan.local/kawira; kata sandi sebaiknya "
                     "dari PGPASSFILE atau PGPASSWORD, sebab baris perintah terlihat di daftar proses")
        ->required();
    return command;
}

int run_migrate(const MigrateOptions& options) {
    // Checked before either database is opened; status 2 marks a wrong argument, apart from a
    // failed migration.
    if (!db::pg::is_postgres_url(options.to)) {
        std::cerr << "kawira-service migrate: --to harus alamat postgresql://…\n";
        return 2;
    }
    try {
        auto source = db::open_database(options.from);
        db::pg::Connection target(options.to);
        const db::LibraryCopy copy = db::copy_library(*source, target);
        std::cout << "tabel\tbaris SQLite\tbaris PostgreSQL\tSHA-256 SQLite\tSHA-256 PostgreSQL\n";
        // Printed before the outcome is tested, so the tables that differ can be seen when nothing
        // was kept.
        for (const db::CopiedTable& table : copy.tables) {
            std::cout << table.name << "\t" << table.source_rows << "\t" << table.target_rows << "\t"
                      << table.source_checksum << "\t" << table.target_checksum << "\t"
                      << (table.same() ? "sama" : "BERBEDA") << "\n";
        }
        if (!copy.committed) {
            std::cerr << "kawira-service migrate: isi tabel di PostgreSQL berbeda dari SQLite; tidak ada yang "
                         "disimpan di "
                      << target.redacted() << "\n";
            return 1;
        }
        std::cerr << "Semua sekolah dipindahkan ke " << target.redacted() << ".\n";
    } catch (const std::exception& failure) {
        std::cerr << "kawira-service migrate: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace kawira::admin
