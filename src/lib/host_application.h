#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "lib/app_config.h"
#include "lib/glib_ptr.h"
#include "lib/main_window.h"
#include "lib/webkit_api.h"

namespace kawira {

// The program's one application object: owns the GTK application, the loaded
// web view runtime and the main window, and turns every start-up failure into
// a line on stderr and exit status 101.
class HostApplication {
public:
    explicit HostApplication(bool automation);
    ~HostApplication();
    HostApplication(const HostApplication&) = delete;
    HostApplication& operator=(const HostApplication&) = delete;

    // Runs the event loop until the main window is gone; returns the exit status.
    int run(AppConfig config);

private:
    static void onActivate(GApplication* app, gpointer self);
    void createWindows();
    void fail(const std::string& message);

    GObjectPtr<GtkApplication> app_;
    std::optional<AppConfig> config_;
    std::unique_ptr<const WebKitApi> webkit_;
    std::unique_ptr<MainWindow> mainWindow_;
    int exitCode_ = 0;
    bool automation_;
};

// The whole start routine: application object, configuration on the worker
// thread, event loop. Returns the process's exit status. `automation` is
// only ever true in the WebDriver test build.
int runHost(bool automation);

}  // namespace kawira
