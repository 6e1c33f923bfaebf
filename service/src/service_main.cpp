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
#include <sstream>

#include "admin/admin_commands.hpp"
#include "api/library_api.hpp"
#include "http/http_server.hpp"
#include "seed/demo_account.hpp"
#include "seed/demo_seed.hpp"
#include "storage/backup.hpp"
#include "storage/database.hpp"
#include "usecases/school_day.hpp"

namespace {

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
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    const std::string port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const int number = std::stoi(port);
    if (number > 65535) return false;
    config.address = text.substr(0, colon);
    if (config.address == "localhost") config.address = "127.0.0.1";
    config.port = static_cast<std::uint16_t>(number);
    return true;
}

// Under the umask set in main the new folders are the owner's only (0700).
void make_database_folder(const std::string& database) {
    const std::filesystem::path path(database);
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
}

bool is_loopback(const std::string& address) {
    return address.starts_with("127.");
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("tidak dapat membaca " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Kawira Arsana: layanan perpustakaan lokal (HTTP + JSON di bawah /api)"};
    std::string database = default_database_path().string();
    std::string listen = "127.0.0.1:8787";
    std::string seed_demo;
    unsigned threads = 4;
    std::int64_t session_hours = 12;
    std::vector<std::string> export_allow{"127.0.0.0/8", "::1/128"};
    std::string log_level = "info";
    app.add_option("--db", database, "Berkas basis data SQLite (dibuat bila belum ada)")->capture_default_str();
    app.add_option("--listen", listen, "Alamat IPv4 dan port, mis. 127.0.0.1:8787; port 0 memilih port bebas")
        ->capture_default_str();
    app.add_option("--seed-demo", seed_demo,
                   "Isi sekolah demo dan koleksinya bila basis data belum memiliki sekolah (aman di setiap start); "
                   "'--seed-demo large' menambahkan sekolah besar untuk pengukuran (kode <kode demo>-BESAR: "
                   "100.000 judul, 5.000 anggota, 1.000.000 peminjaman lima tahun terakhir)")
        ->expected(0, 1)
        ->check(CLI::IsMember({"large"}));
    app.add_option("--threads", threads, "Jumlah thread pelayan HTTP")
        ->capture_default_str()
        ->check(CLI::Range(1u, 64u));
    app.add_option("--session-hours", session_hours, "Masa berlaku token sesi petugas, dalam jam")
        ->capture_default_str()
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{24 * 90}));
    app.add_option("--export-allow", export_allow,
                   "Jaringan (CIDR) yang boleh membuka ekspor katalog tanpa token, mis. 192.168.1.0/24")
        ->capture_default_str();
    app.add_option("--log-level", log_level, "Tingkat log: debug, info, warn, error")
        ->capture_default_str()
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
    std::string tls_certificate;
    std::string tls_key;
    std::vector<std::string> server_names;
    std::string time_zone(kawira::domain::kDefaultTimeZone);
    app.add_option("--tls-cert", tls_certificate, "Sertifikat TLS (PEM): layanan melayani HTTPS")
        ->check(CLI::ExistingFile);
    app.add_option("--tls-key", tls_key, "Kunci privat sertifikat TLS (PEM)")->check(CLI::ExistingFile);
    app.add_option("--server-name", server_names,
                   "Nama server yang dipakai workstation untuk alamat layanan, mis. perpustakaan.sekolah.sch.id "
                   "(selain alamat --listen dan localhost)");
    app.add_option("--time-zone", time_zone,
                   "Zona waktu bawaan untuk tanggal hari ini, bagi sekolah yang belum diberi zona sendiri "
                   "(admin set-school --time-zone)")
        ->capture_default_str();

    kawira::admin::AdminOptions admin_options;
    CLI::App* admin = kawira::admin::add_admin_commands(app, admin_options);
    std::string backup_database;
    std::string backup_target;
    CLI::App* backup = app.add_subcommand("backup", "Salin basis data dengan aman, juga selagi layanan berjalan");
    backup->add_option("--db", backup_database, "Berkas basis data SQLite")->required()->check(CLI::ExistingFile);
    backup->add_option("--to", backup_target, "Berkas salinan (dibuat baru atau ditimpa)")->required();
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);

    // The library's data is nobody else's business: folders 0700, files 0600.
    umask(077);
    if (admin->parsed()) {
        try {
            make_database_folder(admin_options.database);
        } catch (const std::exception& failure) {
            std::cerr << "kawira-service admin: " << failure.what() << "\n";
            return 1;
        }
        return kawira::admin::run_admin_command(*admin, admin_options);
    }
    if (backup->parsed()) {
        try {
            const std::string verdict = kawira::db::backup_database(backup_database, backup_target);
            std::cerr << "Salinan " << backup_target << " dibuat; pemeriksaan integritas: " << verdict << "\n";
            return verdict == "ok" ? 0 : 1;
        } catch (const std::exception& failure) {
            std::cerr << "kawira-service backup: " << failure.what() << "\n";
            return 1;
        }
    }

    // Standard output carries only the "listening on" line that scripts wait for.
    spdlog::set_default_logger(spdlog::stderr_color_mt("kawira-service"));
    spdlog::set_level(spdlog::level::from_str(log_level));

    kawira::http::HttpServerConfig server_config;
    server_config.threads = threads;
    if (!parse_listen(listen, server_config)) {
        std::cerr << "kawira-service: --listen harus berbentuk HOST:PORT, mis. 127.0.0.1:8787\n";
        return 2;
    }
    // The demo school's credentials are public (they are in the source), so
    // the demo is only served on this computer.
    if (app.count("--seed-demo") > 0 && !is_loopback(server_config.address)) {
        std::cerr
            << "kawira-service: --seed-demo hanya boleh dipakai dengan --listen pada alamat loopback (127.x.x.x)\n";
        return 2;
    }
    if (tls_certificate.empty() != tls_key.empty()) {
        std::cerr << "kawira-service: --tls-cert dan --tls-key harus diberikan bersama\n";
        return 2;
    }
    if (auto zone = kawira::domain::TimeZone::named(time_zone)) {
        kawira::domain::set_default_time_zone(std::move(*zone));
    } else {
        std::cerr << "kawira-service: zona waktu tidak dikenal: " << time_zone << "\n";
        return 2;
    }
    std::string error;
    auto export_peers = kawira::http::PeerAllowList::parse(export_allow, error);
    if (!export_peers) {
        std::cerr << "kawira-service: --export-allow: " << error << "\n";
        return 2;
    }

    // Signals are taken by sigwait below; the server threads inherit the mask.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    try {
        if (!tls_certificate.empty()) {
            server_config.tls_certificate_pem = read_file(tls_certificate);
            server_config.tls_key_pem = read_file(tls_key);
        }
        make_database_folder(database);
        spdlog::info("basis data {}", database);
        if (!kawira::db::prepare_sqlite_library()) spdlog::warn("pengaturan pustaka SQLite tidak dapat diterapkan");
        kawira::db::ConnectionPool pool(database, threads);
        if (app.count("--seed-demo") > 0) {
            auto lease = pool.acquire();
            const auto today = kawira::domain::default_time_zone().date_at(kawira::domain::clock_now());
            if (kawira::seed::seed_demo_library(*lease, kawira::seed::kDemoAccount, today)) {
                spdlog::info("data demo sekolah {} dibuat", kawira::seed::kDemoAccount.school_code);
                if (seed_demo == "large") {
                    const std::string code = kawira::seed::large_school_code(kawira::seed::kDemoAccount.school_code);
                    const std::string name = std::string(kawira::seed::kDemoAccount.school_name) + " (Sekolah Besar)";
                    kawira::seed::DemoAccount large = kawira::seed::kDemoAccount;
                    large.school_code = code;
                    large.school_name = name;
                    kawira::seed::seed_large_school(*lease, large, today, kawira::seed::LargeSchoolSize{});
                    spdlog::info("data sekolah besar {} dibuat", code);
                }
            }
        }
        kawira::api::ApiConfig api_config{session_hours * 3600, *export_peers};
        api_config.hosts = kawira::http::HostPolicy(server_config.address, server_names);
        kawira::api::LibraryApi api(pool, std::move(api_config));
        auto started = kawira::http::HttpServer::start(
            server_config, [&api](const kawira::http::HttpRequest& request) { return api.handle(request); });
        if (!started.server) {
            std::cerr << "kawira-service: " << started.error << "\n";
            return 1;
        }
        std::printf("kawira-service listening on %s://%s:%u\n", tls_certificate.empty() ? "http" : "https",
                    server_config.address.c_str(), static_cast<unsigned>(started.server->port()));
        std::fflush(stdout);
        int received = 0;
        sigwait(&stop_signals, &received);
        spdlog::info("berhenti (sinyal {})", received);
    } catch (const std::exception& failure) {
        std::cerr << "kawira-service: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
