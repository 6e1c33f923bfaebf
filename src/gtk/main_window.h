/*
 * Declares the main window as a GTK window around one web view, with helpers for printing, page
 * events, exports and host requests held as members. GTK and WebKit call back through static
 * functions that get the object as `self`, so it must stay at one address while handlers are
 * connected. Host requests come with a reply object, which startPrint() takes too, because a print
 * can be answered long after the request arrived.
 */
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "core/app_config.h"
#include "core/asset_server.h"
#include "core/host_bridge.h"
#include "gtk/export_saver.h"
#include "gtk/glib_ptr.h"
#include "gtk/gtk_window_operations.h"
#include "gtk/page_events.h"
#include "gtk/page_printer.h"
#include "gtk/webkit_api.h"

namespace kawira {

// The frameless main window and its web view, which shows the embedded web
// app from the private origin kawira://localhost.
class MainWindow {
public:
    // `automation`: the WebDriver test build only; lets WebKitWebDriver drive this view.
    MainWindow(GtkApplication* app, const AppConfig& config, const WebKitApi& webkit, bool automation);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void show();

private:
    static void onWindowDestroyed(GtkWidget* window, gpointer self);
    static void onSchemeRequest(WebKitURISchemeRequest* request, gpointer self);
    // TRUE tells WebKit that the decision has been dealt with; FALSE lets its default handling go
    // on.
    static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
    static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
    static gboolean onScroll(GtkWidget* widget, GdkEventScroll* event, gpointer self);
    // TRUE keeps the window open; FALSE lets GTK go on to destroy it.
    static gboolean onDeleteEvent(GtkWidget* window, GdkEvent* event, gpointer self);
    static void onAutomationStarted(WebKitWebContext* context, WebKitAutomationSession* session, gpointer self);
    static WebKitWebView* onAutomationCreateView(WebKitAutomationSession* session, gpointer self);
    static gboolean onHostRequest(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                                  gpointer self);

    void installBridge(WebKitUserContentManager* manager);
    void answerHostRequest(JSCValue* message, WebKitScriptMessageReply* reply);
    void startPrint(const nlohmann::json& args, JSCValue* message, WebKitScriptMessageReply* reply);

    void serve(WebKitURISchemeRequest* request);
    void askPageToClose();

    // A reference, not a copy: the table must outlive this object.
    const WebKitApi& webkit_;
    const WindowSettings settings_;
    AssetServer assets_;
    GtkWidget* window_ = nullptr;   // owned by GTK's toplevel list; null once destroyed
    GtkWidget* webView_ = nullptr;  // owned by window_; null with it
    GObjectPtr<WebKitWebContext> context_;
    GObjectPtr<WebKitUserContentManager> contentManager_;
    // Members are destroyed in reverse order, so the helpers from here down go before the two
    // WebKit references above, and bridge_ goes before secrets_ and windowOperations_. Keep that
    // in mind when reordering them.
    std::unique_ptr<GtkWindowOperations> windowOperations_;
    std::unique_ptr<SecretStore> secrets_;
    std::unique_ptr<HostBridge> bridge_;
    std::unique_ptr<PagePrinter> printer_;
    std::unique_ptr<PageEvents> pageEvents_;
    std::unique_ptr<ExportSaver> exportSaver_;
    bool askingPageToClose_ = false;
    bool refusalLogged_ = false;
};

}  // namespace kawira
