#include "gtk/host_application.h"

#include <cstdio>
#include <exception>

#include "gtk/runtime_missing_dialog.h"
#include "gtk/window_icons.h"

namespace kawira {

namespace {

// WebKitGTK's DMA-BUF renderer composites with GL. Without a GPU render node
// that GL is Mesa's software rasteriser, which more than doubled the CPU time
// to the first paint (3.8 s against 1.4 s measured under Xvfb), so such
// machines get the engine's plain shared-memory renderer instead. A machine
// with a GPU keeps the default; an explicit setting in the environment wins.
void chooseRenderer() {
    const GDirPtr nodes(g_dir_open("/dev/dri", 0, nullptr));
    bool renderNode = false;
    if (nodes) {
        while (const char* name = g_dir_read_name(nodes.get())) {
            if (g_str_has_prefix(name, "renderD")) renderNode = true;
        }
    }
    if (!renderNode) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

void printFatal(const std::string& message) {
    std::fprintf(stderr, "kawira-arsana: %s\n", message.c_str());
}

}  // namespace

HostApplication::HostApplication(bool automation, const char* webkitLibrary)
    // Not unique: a second start opens a second, independent window and process.
    : app_(gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE)),
      webkitLibrary_(webkitLibrary),
      automation_(automation) {
    g_signal_connect(app_.get(), "activate", G_CALLBACK(&HostApplication::onActivate), this);
}

HostApplication::~HostApplication() {
    mainWindow_.reset();
    g_signal_handlers_disconnect_by_data(app_.get(), this);
}

int HostApplication::run(AppConfig config) {
    config_ = std::move(config);
    if (!gtk_init_check(nullptr, nullptr)) {
        printFatal("building the application failed: cannot open the display");
        return kFatalExitCode;
    }
    // The program takes no command line; GTK is not handed argv either.
    int status = g_application_run(G_APPLICATION(app_.get()), 0, nullptr);
    return exitCode_ != 0 ? exitCode_ : status;
}

void HostApplication::onActivate(GApplication*, gpointer self) {
    auto* host = static_cast<HostApplication*>(self);
    try {
        host->createWindows();
    } catch (const std::exception& e) {
        host->fail(std::string("creating the main window failed: ") + e.what());
    }
}

void HostApplication::createWindows() {
    if (mainWindow_) return;
    installWindowIcons();
    chooseRenderer();
    WebKitLoadResult loaded = loadWebKit(webkitLibrary_);
    if (!loaded.api) {
        showRuntimeMissingDialog();
        fail("creating the main window failed: the web view runtime is not available (" + loaded.error + ")");
        return;
    }
    webkit_ = std::move(loaded.api);
    mainWindow_ = std::make_unique<MainWindow>(app_.get(), *config_, *webkit_, automation_);
    mainWindow_->show();
}

void HostApplication::fail(const std::string& message) {
    printFatal(message);
    exitCode_ = kFatalExitCode;
    g_application_quit(G_APPLICATION(app_.get()));
}

int runHost(bool automation, const char* webkitLibrary) {
    HostApplication host(automation, webkitLibrary);
    ConfigResult built = buildConfigOnWorker(buildAppConfig);
    if (!built.config) {
        printFatal(built.error);
        return kFatalExitCode;
    }
    return host.run(std::move(*built.config));
}

}  // namespace kawira
