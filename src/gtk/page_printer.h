#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "core/host_bridge.h"
#include "core/print_paper.h"
#include "gtk/webkit_api.h"

namespace kawira {

// Prints the main view's page on the paper the page names, with the system's print dialog.
// The web view applies neither the page's @page size nor its margins, so both come from the
// page's request. Runs on the main thread.
class PagePrinter {
public:
    using Done = std::function<void(BridgeReply)>;

    // `testOutputDir`: set only in the WebDriver test build, from its environment at start-up:
    // every print then goes, without a dialog, to the next PDF file print-N.pdf in that folder.
    PagePrinter(const WebKitApi& webkit, GtkWidget* window, GtkWidget* webView,
                std::optional<std::string> testOutputDir);
    ~PagePrinter();
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    // Prints on `paper`; `done` gets {"printed": true} once the print has been handed to the
    // printer, {"printed": false} when the operator cancelled the dialog, or the error.
    void print(const PrintPaper& paper, Done done);

private:
    static void onWindowDestroyed(GtkWidget* window, gpointer self);

    const WebKitApi& webkit_;
    GtkWidget* window_;   // null once destroyed
    GtkWidget* webView_;  // null with window_
    std::optional<std::string> testOutputDir_;
    int testPrints_ = 0;
};

}  // namespace kawira
