#pragma once

#include <pthread.h>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/asset_table.h"
#include "core/version.h"

namespace kawira {

// Any failure while starting ends the process with this status.
inline constexpr int kFatalExitCode = 101;

struct WindowSettings {
    std::string_view label = "main";
    std::string_view title = "Kawira Arsana - Perpustakaan Digital";
    int width = 1280;
    int height = 820;
    int minWidth = 1024;
    int minHeight = 650;
    std::string_view entryUri = "kawira://localhost/index.html";
};

// Everything the host is configured with; compiled in, never read from disk.
struct AppConfig {
    std::string_view productName = "Kawira Arsana";
    std::string_view version = kVersion;
    // Also names the per-user folders that keep the page's local storage.
    std::string_view identifier = "id.kawira.Arsana";
    WindowSettings mainWindow;
    AssetTable assets{{}};
};

// The compiled-in configuration; throws when the embedded web build is unusable.
AppConfig buildAppConfig();

using ThreadCreator = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

inline constexpr std::size_t kConfigWorkerStackSize = 8 * 1024 * 1024;

struct ConfigResult {
    std::optional<AppConfig> config;
    std::string error;  // the fatal-error line when config is empty
};

// Runs `build` on a worker thread with an 8 MiB stack and waits for it.
// `create` is the thread primitive, replaceable so its failure can be tested.
ConfigResult buildConfigOnWorker(const std::function<AppConfig()>& build, ThreadCreator create = pthread_create);

}  // namespace kawira
