/*
 * Drives start-up: runHost builds the configuration on a worker, run starts the event loop, and
 * the activate signal loads the web view runtime and opens the main window. Failures end as a line
 * on stderr and a fatal exit status.
 */
#include "lib/host_application.h"

#include <cstdio>
#include <exception>

#include "lib/runtime_missing_dialog.h"
#include "lib/window_icons.h"

#ifndef KAWIRA_WEBKIT_LIBRARY
#define KAWIRA_WEBKIT_LIBRARY "libwebkit2gtk-4.1.so.0"
#endif

namespace kawira {

namespace {

void printFatal(const std::string& message) { std::fprintf(stderr, "kawira-arsana: %s\n", message.c_str()); }

}  // namespace

HostApplication::HostApplication(bool automation)
    // Not unique: a second start opens a second, independent window and process.
    : app_(gtk_application_new(nullptr, G_APPLICATION_NON_UNIQUE)), automation_(automation) {
    g_signal_connect(app_.get(), "activate", G_CALLBACK(&HostApplication::onActivate), this);
}

HostApplication::~HostApplication() {
    // The window holds a reference to the table in webkit_, so it goes first, while the table and
    // the application still exist.
    mainWindow_.reset();
    g_signal_handlers_disconnect_by_data(app_.get(), this);
}

int HostApplication::run(AppConfig config) {
    config_ = std::move(config);
    // gtk_init_check returns FALSE without a display, where gtk_init would end the process before
    // our message.
    if (!gtk_init_check(nullptr, nullptr)) {
        printFatal("building the application failed: cannot open the display");
        return kFatalExitCode;
    }
    // The program takes no command line; GTK is not handed argv either.
    int status = g_application_run(G_APPLICATION(app_.get()), 0, nullptr);
    // Quitting through fail() makes g_application_run return normally, so the recorded failure
    // code has to win over its status.
    return exitCode_ != 0 ? exitCode_ : status;
}

void HostApplication::onActivate(GApplication*, gpointer self) {
    auto* host = static_cast<HostApplication*>(self);
    // An exception must not unwind through GLib's C frames, so it stops here.
    try {
        host->createWindows();
    } catch (const std::exception& e) {
        host->fail(std::string("creating the main window failed: ") + e.what());
    }
}

void HostApplication::createWindows() {
    // A repeated activate would otherwise replace the table that the existing window refers to.
    if (mainWindow_) return;
    installWindowIcons();
    WebKitLoadResult loaded = loadWebKit(KAWIRA_WEBKIT_LIBRARY);
    if (!loaded.api) {
        showRuntimeMissingDialog();
        fail("creating the main window failed: the web view runtime is not available (" +
             loaded.error + ")");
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

int runHost(bool automation) {
    HostApplication host(automation);
    ConfigResult built = buildConfigOnWorker(buildAppConfig);
    if (!built.config) {
        printFatal(built.error);
        return kFatalExitCode;
    }
    return host.run(std::move(*built.config));
}

}  // namespace kawira
