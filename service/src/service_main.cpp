/*
 * Turns a command line or settings file into either one administrative command or a running
 * HTTP(S) library service on SQLite. Parsing fills one options object; a subcommand runs on its
 * part of that object and ends the process, and without one the options are checked into a serving
 * plan. Serving then prepares storage, optionally fills in demo data, starts the server and waits
 * for a stop signal. The order matters: the umask comes before files are created, the default time
 * zone before seeding asks for today's date, and the signal mask before the server's threads
 * exist.
 */
#include <signal.h>
#include <sys/stat.h>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "admin/admin_commands.hpp"
#include "admin/import_members_command.hpp"
#include "admin/migrate_command.hpp"
#include "api/library_api.hpp"
#include "http/http_server.hpp"
#include "seed/demo_account.hpp"
#include "seed/demo_seed.hpp"
#include "storage/backup.hpp"
#include "storage/database.hpp"
#include "storage/postgres_connection.hpp"
#include "usecases/school_day.hpp"

namespace {

// Takes the first variable that is set and not empty, since an empty one would give a path
// relative to the working directory. With only HOME=/home/a the result is
// /home/a/.local/share/kawira-service/kawira.db; with neither variable the folder is made under
// the working directory.
std::filesystem::path default_database_path() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (data_home != nullptr && *data_home != '\0') {
        base = data_home;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return base / "kawira-service" / "kawira.db";
}

// "HOST:PORT"; "localhost" means the IPv4 loopback address.
bool parse_listen(const std::string& text, kawira::http::HttpServerConfig& config) {
    // The last colon separates the port, so whatever stands before it, further colons included,
    // becomes the address.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string port = text.substr(colon + 1);
    // At most five digits keeps std::stoi within an int and free of exceptions: 99999 is converted
    // and then refused by the range check, while a sign, a space or an empty port stops here.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const int number = std::stoi(port);
    if (number > 65535) return false;
    // The config is written only after every check has passed, so a refused text leaves it
    // unchanged.
    config.address = text.substr(0, colon);
    if (config.address == "localhost") config.address = "127.0.0.1";
    config.port = static_cast<std::uint16_t>(number);
    return true;
}

// Under the umask set in main the new folders are the owner's only (0700).
void make_database_folder(const std::string& database) {
    // A bare file name such as "kawira.db" has no parent path and needs no folder. Folders that
    // already exist are not an error, and they keep the permissions they have.
    const std::filesystem::path path(database);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
}

// Compares text only, so it relies on parse_listen having already replaced "localhost" with
// 127.0.0.1.
bool is_loopback(const std::string& address) {
    return address.starts_with("127.");
}

// Throws when the file cannot be opened; serve catches that and ends with code 1. Binary mode
// keeps the bytes as they are.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("tidak dapat membaca " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything the command line sets, with the defaults of a desk computer.
struct ServiceOptions {
    std::string database = default_database_path().string();
    std::string listen = "127.0.0.1:8787";
    // Not bound to an option: main sets it from the number of times --seed-demo was given, because
    // the bare flag leaves seed_demo_size empty and would otherwise look the same as no flag.
    bool seed_demo = false;
    std::string seed_demo_size;  // "large" adds the school for measurements
    std::int64_t seed_large_titles = kawira::seed::LargeSchoolSize{}.titles;
    unsigned threads = 4;
    std::int64_t session_hours = 12;
    std::vector<std::string> export_allow{"127.0.0.0/8", "::1/128"};
    std::string log_level = "info";
    std::string tls_certificate;
    std::string tls_key;
    std::vector<std::string> server_names;
    std::string time_zone{kawira::domain::kDefaultTimeZone};
    kawira::admin::AdminOptions admin;
    kawira::admin::ImportMembersOptions import_members;
    kawira::admin::MigrateOptions migrate;
    std::string backup_database;
    std::string backup_target;
};

// The pointers belong to the CLI::App they were added to and are usable only while it lives.
// describe_options sets all four, so main can test each without a null check.
struct Subcommands {
    CLI::App* admin = nullptr;
    CLI::App* backup = nullptr;
    CLI::App* import_members = nullptr;
    CLI::App* migrate = nullptr;
};

// CLI11 keeps references to the option fields and writes them during parsing, so `options` must
// outlive the parse and must not be moved or copied in between. The current field values are also
// the defaults that the help text shows.
Subcommands describe_options(CLI::App& app, ServiceOptions& options) {
    app.add_option("--db", options.database, "Berkas basis data SQLite (dibuat bila belum ada)")->capture_default_str();
    app.add_option("--listen", options.listen, "Alamat IPv4 dan port, mis. 127.0.0.1:8787; port 0 memilih port bebas")
        ->capture_default_str();
    // expected(0, 1) lets the option stand alone or take one value, and the only value accepted is
    // "large".
    app.add_option("--seed-demo", options.seed_demo_size,
                   "Isi sekolah demo dan koleksinya bila basis data belum memiliki sekolah (aman di setiap start); "
                   "'--seed-demo large' menambahkan sekolah besar untuk pengukuran (kode <kode demo>-BESAR: "
                   "100.000 judul, 5.000 anggota, 1.000.000 peminjaman lima tahun terakhir)")
        ->expected(0, 1)
        ->check(CLI::IsMember({"large"}));
    app.add_option("--seed-large-titles", options.seed_large_titles,
                   "Jumlah judul sekolah besar; anggota dan peminjaman mengikuti perbandingan ukuran penuhnya "
                   "(untuk uji yang tidak perlu menunggu pengisian penuh)")
        ->capture_default_str()
        ->check(CLI::Range(std::int64_t{100}, std::int64_t{1000000}));
    app.add_option("--threads", options.threads, "Jumlah thread pelayan HTTP")
        ->capture_default_str()
        ->check(CLI::Range(1u, 64u));
    // The upper bound is 24 * 90 = 2160 hours, or 90 days; serve turns the hours into seconds.
    app.add_option("--session-hours", options.session_hours, "Masa berlaku token sesi petugas, dalam jam")
        ->capture_default_str()
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{24 * 90}));
    app.add_option("--export-allow", options.export_allow,
                   "Jaringan (CIDR) yang boleh membuka ekspor katalog tanpa token, mis. 192.168.1.0/24")
        ->capture_default_str();
    app.add_option("--log-level", options.log_level, "Tingkat log: debug, info, warn, error")
        ->capture_default_str()
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
    app.add_option("--tls-cert", options.tls_certificate, "Sertifikat TLS (PEM): layanan melayani HTTPS")
        ->check(CLI::ExistingFile);
    app.add_option("--tls-key", options.tls_key, "Kunci privat sertifikat TLS (PEM)")->check(CLI::ExistingFile);
    app.add_option("--server-name", options.server_names,
                   "Nama server yang dipakai workstation untuk alamat layanan, mis. perpustakaan.sekolah.sch.id "
                   "(selain alamat --listen dan localhost)");
    app.add_option("--time-zone", options.time_zone,
                   "Zona waktu bawaan untuk tanggal hari ini, bagi sekolah yang belum diberi zona sendiri "
                   "(admin set-school --time-zone)")
        ->capture_default_str();

    // The system service takes these from its settings file; a key the service
    // does not know stops it, so a misspelt setting cannot pass unnoticed.
    app.set_config("--config", "", "Berkas pengaturan: satu kunci per opsi di atas, mis. listen = \"0.0.0.0:8787\"");
    app.allow_config_extras(CLI::config_extras_mode::error);

    Subcommands commands;
    commands.admin = kawira::admin::add_admin_commands(app, options.admin);
    commands.backup = app.add_subcommand("backup", "Salin basis data dengan aman, juga selagi layanan berjalan");
    // The backup has its own required --db, separate from the service's, so a forgotten source is
    // an error and does not fall back to the default database.
    commands.backup->add_option("--db", options.backup_database, "Berkas basis data SQLite")
        ->required()
        ->check(CLI::ExistingFile);
    commands.backup->add_option("--to", options.backup_target, "Berkas salinan (dibuat baru atau ditimpa)")->required();
    commands.import_members = kawira::admin::add_import_members_command(app, options.import_members);
    commands.migrate = kawira::admin::add_migrate_command(app, options.migrate);
    // Zero subcommands is valid and means serving; two at once are refused.
    app.require_subcommand(0, 1);
    return commands;
}

// The service and its accounts are kept in SQLite until they are kept in
// PostgreSQL too; an address must not become a folder named "postgresql:".
bool refuse_postgres(const std::string& database, const char* command) {
    // True means refused, with the reason already printed, so callers only have to stop. The
    // message shows the redacted address because a database URL can carry a password.
    if (!kawira::db::pg::is_postgres_url(database)) return false;
    std::cerr << command << ": " << kawira::db::pg::redacted_url(database)
              << ": layanan ini baru melayani basis data SQLite; 'kawira-service migrate' menyiapkan PostgreSQL\n";
    return true;
}

int run_admin(const CLI::App& admin, const kawira::admin::AdminOptions& options) {
    // The address is checked before the folder is made, as make_database_folder would treat a URL
    // as a path. Code 2 stands for an option that cannot be used, 1 for a failure while working.
    if (refuse_postgres(options.database, "kawira-service admin")) return 2;
    try {
        make_database_folder(options.database);
    } catch (const std::exception& failure) {
        std::cerr << "kawira-service admin: " << failure.what() << "\n";
        return 1;
    }
    return kawira::admin::run_admin_command(admin, options);
}

int run_backup(const ServiceOptions& options) {
    try {
        const std::string verdict = kawira::db::backup_database(options.backup_database, options.backup_target);
        std::cerr << "Salinan " << options.backup_target << " dibuat; pemeriksaan integritas: " << verdict << "\n";
        // The copy has been written by this point even when the check reports something else; the
        // exit code is how a script tells the two cases apart.
        return verdict == "ok" ? 0 : 1;
    } catch (const std::exception& failure) {
        std::cerr << "kawira-service backup: " << failure.what() << "\n";
        return 1;
    }
}

// Standard output carries only the "listening on" line that scripts wait for.
void start_logging(const std::string& level) {
    spdlog::set_default_logger(spdlog::stderr_color_mt("kawira-service"));
    // spdlog turns an unknown level name into "off", which would silence the log; the IsMember
    // check on --log-level keeps such names from getting here.
    spdlog::set_level(spdlog::level::from_str(level));
}

// What serving needs, read from the options, with the service's default time
// zone set; none (and the reason on the standard error stream) when an option
// cannot be served.
struct ServingPlan {
    kawira::http::HttpServerConfig server;
    kawira::http::PeerAllowList export_peers;
};

// Checks everything that can be judged without touching the database, so a bad option ends the
// start before a folder or file is made. The first problem found is the one reported.
std::optional<ServingPlan> prepare_serving(const ServiceOptions& options) {
    if (refuse_postgres(options.database, "kawira-service")) return std::nullopt;
    ServingPlan plan;
    plan.server.threads = options.threads;
    // Also fills in the address that the loopback check below needs, so it has to come first.
    if (!parse_listen(options.listen, plan.server)) {
        std::cerr << "kawira-service: --listen harus berbentuk HOST:PORT, mis. 127.0.0.1:8787\n";
        return std::nullopt;
    }
    // The demo school's credentials are public (they are in the source), so
    // the demo is only served on this computer.
    if (options.seed_demo && !is_loopback(plan.server.address)) {
        std::cerr
            << "kawira-service: --seed-demo hanya boleh dipakai dengan --listen pada alamat loopback (127.x.x.x)\n";
        return std::nullopt;
    }
    // The two sides differ exactly when one file is given without the other; both or neither
    // passes.
    if (options.tls_certificate.empty() != options.tls_key.empty()) {
        std::cerr << "kawira-service: --tls-cert dan --tls-key harus diberikan bersama\n";
        return std::nullopt;
    }
    // Sets process-wide state: seed_demo later reads this zone to decide which day is today.
    if (auto zone = kawira::domain::TimeZone::named(options.time_zone)) {
        kawira::domain::set_default_time_zone(std::move(*zone));
    } else {
        std::cerr << "kawira-service: zona waktu tidak dikenal: " << options.time_zone << "\n";
        return std::nullopt;
    }
    std::string error;
    auto export_peers = kawira::http::PeerAllowList::parse(options.export_allow, error);
    if (!export_peers) {
        std::cerr << "kawira-service: --export-allow: " << error << "\n";
        return std::nullopt;
    }
    plan.export_peers = std::move(*export_peers);
    return plan;
}

// Signals are taken by sigwait in serve; the server threads inherit the mask.
sigset_t block_stop_signals() {
    // Must run before any other thread starts. A thread with these signals unblocked could receive
    // SIGTERM and end the process by the default action, without sigwait ever returning.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    // Without this, writing to a connection the client has closed could end the whole process;
    // ignored, the write fails with an error instead.
    signal(SIGPIPE, SIG_IGN);
    return stop_signals;
}

void open_storage(const ServiceOptions& options) {
    // SQLite creates a missing database file but not missing folders, so this comes before the
    // connection pool is built.
    make_database_folder(options.database);
    spdlog::info("basis data {}", options.database);
    if (!kawira::db::prepare_sqlite_library()) spdlog::warn("pengaturan pustaka SQLite tidak dapat diterapkan");
}

// Fills an empty library with the demo school (and, when asked, the large one).
void seed_demo(kawira::db::ConnectionPool& pool, const ServiceOptions& options) {
    auto lease = pool.acquire();
    const auto today = kawira::domain::default_time_zone().date_at(kawira::domain::clock_now());
    // A database that already holds a school ends the work here, before the large school too, so
    // restarting with the same options adds nothing twice.
    if (!kawira::seed::seed_demo_library(*lease, kawira::seed::kDemoAccount, today)) return;
    spdlog::info("data demo sekolah {} dibuat", kawira::seed::kDemoAccount.school_code);
    if (options.seed_demo_size != "large") return;
    // DemoAccount holds string views, so the new code and name need these named strings to stay
    // alive until seeding is over; assigning the temporaries directly would leave the views
    // dangling.
    const std::string code = kawira::seed::large_school_code(kawira::seed::kDemoAccount.school_code);
    const std::string name = std::string(kawira::seed::kDemoAccount.school_name) + " (Sekolah Besar)";
    kawira::seed::DemoAccount large = kawira::seed::kDemoAccount;
    large.school_code = code;
    large.school_name = name;
    kawira::seed::seed_large_school(*lease, large, today,
                                    kawira::seed::large_school_of_titles(options.seed_large_titles));
    spdlog::info("data sekolah besar {} dibuat", code);
}

// Serves until SIGINT or SIGTERM.
int serve(const ServiceOptions& options, ServingPlan plan, const sigset_t& stop_signals) {
    try {
        if (!options.tls_certificate.empty()) {
            // Read before storage is opened, so an unreadable certificate or key stops the start
            // before the database is touched.
            plan.server.tls_certificate_pem = read_file(options.tls_certificate);
            plan.server.tls_key_pem = read_file(options.tls_key);
        }
        open_storage(options);
        // Pool, API and server depend on each other in this order, and locals are destroyed in
        // reverse: the server goes first, then the API its handler refers to, then the pool.
        // Reordering the declarations would break that.
        kawira::db::ConnectionPool pool(options.database, options.threads);
        // Seeding finishes before the server starts, so no request meets a half-filled library.
        if (options.seed_demo) seed_demo(pool, options);
        // Hours become seconds here: the default 12 gives 43200.
        kawira::api::ApiConfig api_config{options.session_hours * 3600, std::move(plan.export_peers)};
        api_config.hosts = kawira::http::HostPolicy(plan.server.address, options.server_names);
        kawira::api::LibraryApi api(pool, std::move(api_config));
        auto started = kawira::http::HttpServer::start(
            plan.server, [&api](const kawira::http::HttpRequest& request) { return api.handle(request); });
        if (!started.server) {
            std::cerr << "kawira-service: " << started.error << "\n";
            return 1;
        }
        // The port comes from the running server and not from the options, because --listen with
        // port 0 lets the system choose one.
        std::printf("kawira-service listening on %s://%s:%u\n", options.tls_certificate.empty() ? "http" : "https",
                    plan.server.address.c_str(), static_cast<unsigned>(started.server->port()));
        // Output to a pipe or file is buffered in full, so without the flush a waiting script
        // would not see the line while the service runs.
        std::fflush(stdout);
        int received = 0;
        // The main thread sleeps here while the server's threads answer requests. A stop signal
        // that arrived earlier, for example during seeding, stayed pending and is taken at once.
        sigwait(&stop_signals, &received);
        spdlog::info("berhenti (sinyal {})", received);
    } catch (const std::exception& failure) {
        std::cerr << "kawira-service: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Kawira Arsana: layanan perpustakaan lokal (HTTP + JSON di bawah /api)"};
    ServiceOptions options;
    const Subcommands commands = describe_options(app, options);
    // Returns from main by itself for --help and for errors on the command line, so the code below
    // sees only options that passed their checks.
    CLI11_PARSE(app, argc, argv);
    options.seed_demo = app.count("--seed-demo") > 0;

    // The library's data is nobody else's business: folders 0700, files 0600.
    umask(077);
    // A subcommand returns before logging and prepare_serving, so the checks on --listen, TLS and
    // the other serving options do not apply to it.
    if (commands.admin->parsed()) return run_admin(*commands.admin, options.admin);
    if (commands.backup->parsed()) return run_backup(options);
    if (commands.import_members->parsed()) return kawira::admin::run_import_members(options.import_members);
    if (commands.migrate->parsed()) return kawira::admin::run_migrate(options.migrate);
    start_logging(options.log_level);
    std::optional<ServingPlan> plan = prepare_serving(options);
    if (!plan) return 2;
    // Blocked here, ahead of serve, so that the threads started there inherit the mask.
    const sigset_t stop_signals = block_stop_signals();
    return serve(options, std::move(*plan), stop_signals);
}
