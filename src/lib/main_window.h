#pragma once

#include <gtk/gtk.h>

#include <string>

#include "lib/app_config.h"
#include "lib/asset_server.h"
#include "lib/glib_ptr.h"
#include "lib/webkit_api.h"

namespace kawira {

// The frameless main window and its web view, which shows the embedded web
// app from the private origin kawira://localhost.
class MainWindow {
public:
    MainWindow(GtkApplication* app, const AppConfig& config, const WebKitApi& webkit);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void show();

private:
    static void onSchemeRequest(WebKitURISchemeRequest* request, gpointer self);
    static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
    static gboolean onScroll(GtkWidget* widget, GdkEventScroll* event, gpointer self);

    void serve(WebKitURISchemeRequest* request);

    const WebKitApi& webkit_;
    const WindowSettings settings_;
    AssetServer assets_;
    GtkWidget* window_ = nullptr;    // owned by GTK's toplevel list
    GtkWidget* webView_ = nullptr;   // owned by window_
    GObjectPtr<WebKitWebContext> context_;
};

}  // namespace kawira
