/*
 * Saves an address as a file through a web view download and tells the page how it ended. `save`
 * starts the download and connects three handlers: one settles the destination by dialog or test
 * folder, one takes a failure, one takes the end, which also follows a failure. A mark kept on the
 * download itself, not on this object, carries a failure from one handler to the next, so parallel
 * downloads stay apart and each sends the page at most one event.
 */
#include "gtk/export_saver.h"

#include <glib/gstdio.h>

#include <exception>

#include "gtk/glib_ptr.h"

namespace kawira {

namespace {

constexpr const char* kExportFinished = "kawira:export_finished";
// Set on a download once it has failed or was cancelled: its "finished" follows and must not
// report a saved file.
constexpr const char* kFailedKey = "kawira-export-failed";

}  // namespace

ExportSaver::ExportSaver(const WebKitApi& webkit, GtkWidget* window, GtkWidget* webView, PageEvents& pageEvents,
                         std::optional<std::string> testDownloadDir)
    : webkit_(webkit),
      window_(window),
      webView_(webView),
      pageEvents_(pageEvents),
      testDownloadDir_(std::move(testDownloadDir)) {
    g_signal_connect(window_, "destroy", G_CALLBACK(&ExportSaver::onWindowDestroyed), this);
}

ExportSaver::~ExportSaver() {
    // A null window means onWindowDestroyed has already disconnected the handler, and the widget
    // must not be touched again.
    if (window_ != nullptr) g_signal_handlers_disconnect_by_data(window_, this);
}

void ExportSaver::onWindowDestroyed(GtkWidget*, gpointer self) {
    auto* saver = static_cast<ExportSaver*>(self);
    // Disconnecting comes before the pointer is cleared, since the destructor skips a null window.
    g_signal_handlers_disconnect_by_data(saver->window_, saver);
    saver->window_ = nullptr;
    saver->webView_ = nullptr;
}

void ExportSaver::save(const char* uri) {
    if (webView_ == nullptr) return;
    // The web view keeps the download going; our reference only ties the handlers to it.
    const GObjectPtr<WebKitDownload> download(
        webkit_.webkit_web_view_download_uri(reinterpret_cast<WebKitWebView*>(webView_), uri));
    g_signal_connect(download.get(), "decide-destination", G_CALLBACK(&ExportSaver::onDecideDestination), this);
    g_signal_connect(download.get(), "failed", G_CALLBACK(&ExportSaver::onFailed), this);
    g_signal_connect(download.get(), "finished", G_CALLBACK(&ExportSaver::onFinished), this);
    // Handlers go with the download; this object lives as long as the window it serves.
}

std::optional<std::string> ExportSaver::chooseDestination(const char* suggestedName) {
    const std::string name = suggestedName && *suggestedName ? suggestedName : "ekspor-buku.csv";
    // The test folder is tried before the window check, so this path needs neither a window nor an
    // operator.
    if (testDownloadDir_) {
        const GCharPtr path(g_build_filename(testDownloadDir_->c_str(), name.c_str(), nullptr));
        const GCharPtr uri(g_filename_to_uri(path.get(), nullptr, nullptr));
        return std::string(uri.get());
    }
    // The window can go away between `save` and this call; the caller treats the empty result as a
    // cancel.
    if (window_ == nullptr) return std::nullopt;
    const GObjectPtr<GtkFileChooserNative> chooser(gtk_file_chooser_native_new(
        "Simpan Berkas Ekspor", GTK_WINDOW(window_), GTK_FILE_CHOOSER_ACTION_SAVE, "_Simpan", "_Batal"));
    GtkFileChooser* files = GTK_FILE_CHOOSER(chooser.get());
    gtk_file_chooser_set_do_overwrite_confirmation(files, TRUE);
    gtk_file_chooser_set_current_name(files, name.c_str());
    // GLib returns null when the user has no download folder configured, hence the home folder as
    // a second choice.
    const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    gtk_file_chooser_set_current_folder(files, downloads ? downloads : g_get_home_dir());
    // Blocks in a nested main loop until the operator answers, so other events, even the window's
    // destruction, can be handled meanwhile. Closing the dialog counts as a cancel too.
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser.get())) != GTK_RESPONSE_ACCEPT) return std::nullopt;
    const GCharPtr uri(gtk_file_chooser_get_uri(files));
    if (!uri) return std::nullopt;
    return std::string(uri.get());
}

gboolean ExportSaver::onDecideDestination(WebKitDownload* download, gchar* suggestedName, gpointer self) {
    auto* saver = static_cast<ExportSaver*>(self);
    try {
        const std::optional<std::string> destination = saver->chooseDestination(suggestedName);
        if (!destination) {
            // Cancelled: nothing is saved and nothing needs saying.
            g_object_set_data(G_OBJECT(download), kFailedKey, GINT_TO_POINTER(1));
            // The mark has to be set before this call: cancelling makes the download emit
            // "failed", and onFailed would otherwise report an error to the page.
            saver->webkit_.webkit_download_cancel(download);
            return TRUE;
        }
        // The dialog has already asked about replacing an existing file; without this the download
        // would fail on one.
        saver->webkit_.webkit_download_set_allow_overwrite(download, TRUE);
        saver->webkit_.webkit_download_set_destination(download, destination->c_str());
    } catch (const std::exception& e) {
        // Exceptions stop here because they must not unwind through GLib's C signal code. The mark
        // keeps onFailed silent, so the page hears only the text sent below.
        g_object_set_data(G_OBJECT(download), kFailedKey, GINT_TO_POINTER(1));
        saver->webkit_.webkit_download_cancel(download);
        saver->tellPage({{"error", e.what()}});
    }
    return TRUE;
}

void ExportSaver::onFailed(WebKitDownload* download, GError* error, gpointer self) {
    auto* saver = static_cast<ExportSaver*>(self);
    // Read before the mark is set on the next line, or every failure would look handled already.
    const bool alreadyHandled = g_object_get_data(G_OBJECT(download), kFailedKey) != nullptr;
    g_object_set_data(G_OBJECT(download), kFailedKey, GINT_TO_POINTER(1));
    if (alreadyHandled) return;
    saver->tellPage({{"error", error && error->message ? error->message : "unduhan gagal"}});
}

void ExportSaver::onFinished(WebKitDownload* download, gpointer self) {
    auto* saver = static_cast<ExportSaver*>(self);
    if (g_object_get_data(G_OBJECT(download), kFailedKey) != nullptr) return;
    const char* destination = saver->webkit_.webkit_download_get_destination(download);
    const GCharPtr path(destination ? g_filename_from_uri(destination, nullptr, nullptr) : nullptr);
    WebKitURIResponse* response = saver->webkit_.webkit_download_get_response(download);
    // Stays 0 when there is no response, which passes the check below as a saved file.
    const guint status = response ? saver->webkit_.webkit_uri_response_get_status_code(response) : 0;
    // The service's refusal arrives as a saved file too; it is no export.
    if (status >= 400) {
        // Removes the error body, for example a 404 page, so that it is not left behind under the
        // export's name.
        if (path) g_unlink(path.get());
        saver->tellPage({{"error", "layanan menjawab HTTP " + std::to_string(status)}});
        return;
    }
    // A file name may hold bytes that are no UTF-8, which the page's JSON cannot carry.
    const GCharPtr shown(path ? g_filename_display_name(path.get()) : g_strdup(destination ? destination : ""));
    // The display name may differ from the real one, so it is only for showing; the unlink above
    // uses the raw path.
    saver->tellPage({{"saved", shown.get()}});
}

// The callers' nested braces build a JSON object with one key, either `saved` or `error`.
void ExportSaver::tellPage(const nlohmann::json& detail) {
    pageEvents_.send(kExportFinished, detail);
}

}  // namespace kawira
