/*
 * Builds a modal GTK error box with a clickable download address and blocks in a nested main loop
 * until the user dismisses it.
 */
#include "gtk/runtime_missing_dialog.h"

#include "gtk/glib_ptr.h"

namespace kawira {

namespace {

constexpr const char* kRuntimeDownloadUri = "https://webkitgtk.org/";

}  // namespace

void showRuntimeMissingDialog() {
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                                               "Could not find the WebView2 Runtime.");
    gtk_window_set_title(GTK_WINDOW(dialog), "Error");
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    // Escaping applies to the inserted address and not to the format, so the anchor tags stay
    // markup.
    const GCharPtr secondary(g_markup_printf_escaped(
        "Make sure it is installed or download it from <a href=\"%s\">%s</a>\n\n"
        "You may have it installed on another user account, but it is not available for this one.",
        kRuntimeDownloadUri, kRuntimeDownloadUri));
    // The label's default link handler opens the address in the default browser.
    gtk_message_dialog_format_secondary_markup(GTK_MESSAGE_DIALOG(dialog), "%s", secondary.get());
    gtk_dialog_run(GTK_DIALOG(dialog));
    // gtk_dialog_run hands back a response but leaves the dialog alive, so it must be destroyed
    // here.
    gtk_widget_destroy(dialog);
}

}  // namespace kawira
