#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "core/app_config.h"
#include "gtk/glib_ptr.h"
#include "gtk/main_window.h"
#include "gtk/webkit_api.h"

namespace kawira {

// The program's one application object: owns the GTK application, the loaded
// web view runtime and the main window, and turns every start-up failure into
// a line on stderr and exit status 101.
class HostApplication {
public:
    HostApplication(bool automation, const char* webkitLibrary);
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
    const char* webkitLibrary_;
    int exitCode_ = 0;
    bool automation_;
};

// The whole start routine: application object, configuration on the worker
// thread, event loop. Returns the process's exit status. `automation` is
// only ever true in the WebDriver test build; `webkitLibrary` is the WebKitGTK
// library to open (the tests' copy names one that does not exist).
int runHost(bool automation, const char* webkitLibrary);

}  // namespace kawira
