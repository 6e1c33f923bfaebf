#include <signal.h>

#include <CLI/CLI.hpp>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "api/library_api.hpp"
#include "db/database.hpp"
#include "domain/calendar.hpp"
#include "http/http_server.hpp"
#include "seed/demo_account.hpp"
#include "seed/demo_seed.hpp"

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
    app.add_option("--threads", threads, "Jumlah thread pelayan HTTP")->capture_default_str()->check(CLI::Range(1u, 64u));
    app.add_option("--session-hours", session_hours, "Masa berlaku token sesi petugas, dalam jam")
        ->capture_default_str()
        ->check(CLI::Range(std::int64_t{1}, std::int64_t{24 * 90}));
    app.add_option("--export-allow", export_allow,
                   "Jaringan (CIDR) yang boleh membuka ekspor katalog tanpa token, mis. 192.168.1.0/24")
        ->capture_default_str();
    app.add_option("--log-level", log_level, "Tingkat log: debug, info, warn, error")
        ->capture_default_str()
        ->check(CLI::IsMember({"debug", "info", "warn", "error"}));
    CLI11_PARSE(app, argc, argv);
    // Standard output carries only the "listening on" line that scripts wait for.
    spdlog::set_default_logger(spdlog::stderr_color_mt("kawira-service"));
    spdlog::set_level(spdlog::level::from_str(log_level));

    kawira::http::HttpServerConfig server_config;
    server_config.threads = threads;
    if (!parse_listen(listen, server_config)) {
        std::cerr << "kawira-service: --listen harus berbentuk HOST:PORT, mis. 127.0.0.1:8787\n";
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
        const std::filesystem::path db_path(database);
        if (db_path.has_parent_path()) std::filesystem::create_directories(db_path.parent_path());
        kawira::db::ConnectionPool pool(database, threads);
        if (app.count("--seed-demo") > 0) {
            auto lease = pool.acquire();
            const auto today = kawira::domain::today_utc();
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
        kawira::api::LibraryApi api(pool, kawira::api::ApiConfig{session_hours * 3600, *export_peers});
        auto started = kawira::http::HttpServer::start(
            server_config, [&api](const kawira::http::HttpRequest& request) { return api.handle(request); });
        if (!started.server) {
            std::cerr << "kawira-service: " << started.error << "\n";
            return 1;
        }
        std::printf("kawira-service listening on http://%s:%u\n", server_config.address.c_str(),
                    static_cast<unsigned>(started.server->port()));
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
