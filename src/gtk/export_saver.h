#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "gtk/page_events.h"
#include "gtk/webkit_api.h"

namespace kawira {

// Saves an address the page opened in a new window (the catalogue's export) when no default
// program takes it: the web view downloads it, the operator picks where to in the save
// dialog, and the page hears where the file went (kawira:export_finished, detail {saved:
// path} or {error: text}). Runs on the main thread.
class ExportSaver {
public:
    // `testDownloadDir`: set only in the WebDriver test build, from its environment at start-up:
    // files then go there under their suggested names, without a dialog.
    ExportSaver(const WebKitApi& webkit, GtkWidget* window, GtkWidget* webView, PageEvents& pageEvents,
                std::optional<std::string> testDownloadDir);
    ~ExportSaver();
    ExportSaver(const ExportSaver&) = delete;
    ExportSaver& operator=(const ExportSaver&) = delete;

    void save(const char* uri);

private:
    static void onWindowDestroyed(GtkWidget* window, gpointer self);
    static gboolean onDecideDestination(WebKitDownload* download, gchar* suggestedName, gpointer self);
    static void onFailed(WebKitDownload* download, GError* error, gpointer self);
    static void onFinished(WebKitDownload* download, gpointer self);

    // The file:// address to save `suggestedName` under, or nothing when the operator cancelled.
    std::optional<std::string> chooseDestination(const char* suggestedName);
    void tellPage(const nlohmann::json& detail);

    const WebKitApi& webkit_;
    GtkWidget* window_;   // null once destroyed
    GtkWidget* webView_;  // null with window_
    PageEvents& pageEvents_;
    std::optional<std::string> testDownloadDir_;
};

}  // namespace kawira
