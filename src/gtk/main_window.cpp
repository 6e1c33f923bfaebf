#include "gtk/main_window.h"

#include <memory>
#include <optional>
#include <string_view>

#include "core/bridge_scripts.h"
#include "core/print_paper.h"
#include "gtk/desktop_secret_store.h"

namespace kawira {

namespace {

// A title bar of zero height keeps GTK's client-side frame, and with it the
// resize edges and the drop shadow, while the page draws the visible title bar.
constexpr const char* kFrameCss =
    ".kawira-empty-titlebar, .kawira-empty-titlebar.titlebar {"
    " min-height: 0; padding: 0; margin: 0; border: none; background: none; box-shadow: none; }";

// Sends `answer` back to the page's promise. `context` is the script context of the request.
void returnReply(const WebKitApi& webkit, WebKitScriptMessageReply* reply, JSCContext* context,
                 const BridgeReply& answer) {
    if (!answer.ok) {
        webkit.webkit_script_message_reply_return_error_message(reply, answer.error.c_str());
        return;
    }
    GObjectPtr<JSCValue> value(webkit.jsc_value_new_from_json(context, answer.value.dump().c_str()));
    webkit.webkit_script_message_reply_return_value(reply, value.get());
}

// Only the WebDriver test build reads these, once, at start-up: the folders its prints
// (KAWIRA_TEST_PRINT_DIR) and its saved exports (KAWIRA_TEST_DOWNLOAD_DIR) go to, without dialogs.
std::optional<std::string> testFolder(bool automation, const char* variable) {
    const char* dir = automation ? g_getenv(variable) : nullptr;
    if (dir == nullptr || *dir == '\0') return std::nullopt;
    return std::string(dir);
}

constexpr const char* kCloseRequested = "kawira:close_requested";

}  // namespace

MainWindow::MainWindow(GtkApplication* app, const AppConfig& config, const WebKitApi& webkit, bool automation)
    : webkit_(webkit), settings_(config.mainWindow), assets_(config.assets) {
    const std::string identifier(config.identifier);
    GCharPtr dataDir(g_build_filename(g_get_user_data_dir(), identifier.c_str(), nullptr));
    GCharPtr cacheDir(g_build_filename(g_get_user_cache_dir(), identifier.c_str(), nullptr));
    // Local storage lives in the data folder, so the connection settings and the
    // signed-in operator survive restarts.
    GObjectPtr<GObject> dataManager(
        static_cast<GObject*>(g_object_new(webkit_.webkit_website_data_manager_get_type(), "base-data-directory",
                                           dataDir.get(), "base-cache-directory", cacheDir.get(), nullptr)));
    context_.reset(static_cast<WebKitWebContext*>(
        g_object_new(webkit_.webkit_web_context_get_type(), "website-data-manager", dataManager.get(), nullptr)));

    // The one custom scheme. Registered with no extra security class: the
    // engine then gives it a stable origin "kawira://localhost" whose local
    // storage persists, and pages on it may reach http and https services
    // (CORS still applies) without a mixed-content block.
    webkit_.webkit_web_context_register_uri_scheme(context_.get(), "kawira", &MainWindow::onSchemeRequest, this,
                                                   nullptr);

    // The hardware-acceleration policy stays the engine's default. Measured under Xvfb without a
    // GPU, "never" painted a desk scan in 10 ms as the default did, the lending dialog in 22 ms as
    // well, and idled at 1.2 % of a core against 1.4 %: no gain worth a setting of our own.
    GObjectPtr<GObject> webSettings(
        static_cast<GObject*>(g_object_new(webkit_.webkit_settings_get_type(), "enable-developer-extras", FALSE,
                                           "enable-javascript", TRUE, "enable-webaudio", TRUE, nullptr)));
    contentManager_.reset(
        static_cast<WebKitUserContentManager*>(g_object_new(webkit_.webkit_user_content_manager_get_type(), nullptr)));
    installBridge(contentManager_.get());
    webView_ = static_cast<GtkWidget*>(g_object_new(webkit_.webkit_web_view_get_type(), "web-context", context_.get(),
                                                    "settings", webSettings.get(), "user-content-manager",
                                                    contentManager_.get(), "is-controlled-by-automation",
                                                    automation ? TRUE : FALSE, nullptr));
    if (automation) {
        webkit_.webkit_web_context_set_automation_allowed(context_.get(), TRUE);
        g_signal_connect(context_.get(), "automation-started", G_CALLBACK(&MainWindow::onAutomationStarted), this);
    }
    // The minimum belongs to the page area so the page never gets smaller than
    // it, whatever the frame around it adds.
    gtk_widget_set_size_request(webView_, settings_.minWidth, settings_.minHeight);
    g_signal_connect(webView_, "decide-policy", G_CALLBACK(&MainWindow::onDecidePolicy), this);
    g_signal_connect(webView_, "create", G_CALLBACK(&MainWindow::onCreate), this);
    g_signal_connect(webView_, "scroll-event", G_CALLBACK(&MainWindow::onScroll), this);

    window_ = gtk_application_window_new(app);
    const std::string title(settings_.title);
    gtk_window_set_title(GTK_WINDOW(window_), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window_), settings_.width, settings_.height);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    gtk_window_set_resizable(GTK_WINDOW(window_), TRUE);

    GObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
    gtk_css_provider_load_from_data(css.get(), kFrameCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window_), GTK_STYLE_PROVIDER(css.get()),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    GtkWidget* titlebar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_style_context_add_class(gtk_widget_get_style_context(titlebar), "kawira-empty-titlebar");
    gtk_window_set_titlebar(GTK_WINDOW(window_), titlebar);

    gtk_container_add(GTK_CONTAINER(window_), webView_);
    g_signal_connect(window_, "destroy", G_CALLBACK(&MainWindow::onWindowDestroyed), this);
    windowOperations_ = std::make_unique<GtkWindowOperations>(window_, webView_);
    // The page's tokens stay out of its local storage: in the desktop's secret store, or in a
    // file only the user can read beside the page's data when the session has none.
    GCharPtr secretsDir(g_build_filename(dataDir.get(), "secrets", nullptr));
    secrets_ = chooseSecretStore(openDesktopSecretStore(), secretsDir.get());
    const std::string secretsPlace(secrets_->description());
    g_message("secrets are kept in %s", secretsPlace.c_str());
    bridge_ = std::make_unique<HostBridge>(std::string(settings_.label), *windowOperations_, secrets_.get());
    printer_ =
        std::make_unique<PagePrinter>(webkit_, window_, webView_, testFolder(automation, "KAWIRA_TEST_PRINT_DIR"));
    pageEvents_ = std::make_unique<PageEvents>(webkit_, webView_);
    exportSaver_ = std::make_unique<ExportSaver>(webkit_, window_, webView_, *pageEvents_,
                                                 testFolder(automation, "KAWIRA_TEST_DOWNLOAD_DIR"));
    g_signal_connect(window_, "delete-event", G_CALLBACK(&MainWindow::onDeleteEvent), this);
    const std::string entry(settings_.entryUri);
    webkit_.webkit_web_view_load_uri(reinterpret_cast<WebKitWebView*>(webView_), entry.c_str());
}

MainWindow::~MainWindow() {
    if (window_ != nullptr) g_signal_handlers_disconnect_by_data(window_, this);
    if (webView_ != nullptr) g_signal_handlers_disconnect_by_data(webView_, this);
    if (context_) g_signal_handlers_disconnect_by_data(context_.get(), this);
    if (contentManager_) g_signal_handlers_disconnect_by_data(contentManager_.get(), this);
}

void MainWindow::onWindowDestroyed(GtkWidget*, gpointer self) {
    // The window takes the web view with it and ends the program; this object outlives both.
    auto* main = static_cast<MainWindow*>(self);
    g_signal_handlers_disconnect_by_data(main->webView_, main);
    g_signal_handlers_disconnect_by_data(main->window_, main);
    main->webView_ = nullptr;
    main->window_ = nullptr;
}

namespace {

constexpr const char* kBridgeWorld = "kawira-bridge";
constexpr const char* kBridgeHandler = "kawiraHost";

}  // namespace

void MainWindow::installBridge(WebKitUserContentManager* manager) {
    // WebKitGTK does not say which frame sent a message, so the handler lives
    // in an isolated world that only the host's own script, injected into the
    // top frame of the private origin, can reach; that script relays only
    // what its own window posts on that origin.
    webkit_.webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeHandler,
                                                                                   kBridgeWorld);
    g_signal_connect(manager, "script-message-with-reply-received::kawiraHost", G_CALLBACK(&MainWindow::onHostRequest),
                     this);
    const char* const allowList[] = {"kawira://localhost/*", nullptr};
    const WebKitPtr<WebKitUserScript> page(
        webkit_.webkit_user_script_new(kPageBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr),
        webkit_.webkit_user_script_unref);
    const WebKitPtr<WebKitUserScript> isolated(
        webkit_.webkit_user_script_new_for_world(kIsolatedBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kBridgeWorld, allowList,
                                                 nullptr),
        webkit_.webkit_user_script_unref);
    webkit_.webkit_user_content_manager_add_script(manager, isolated.get());
    webkit_.webkit_user_content_manager_add_script(manager, page.get());
}

void MainWindow::answerHostRequest(JSCValue* message, WebKitScriptMessageReply* reply) {
    if (webView_ == nullptr) {
        webkit_.webkit_script_message_reply_return_error_message(reply, "the window is gone");
        return;
    }
    const char* current = webkit_.webkit_web_view_get_uri(reinterpret_cast<WebKitWebView*>(webView_));
    if (current == nullptr || !isPrivateOrigin(current)) {
        if (!refusalLogged_) {
            g_warning("refused a window request from a document outside kawira://localhost");
            refusalLogged_ = true;
        }
        webkit_.webkit_script_message_reply_return_error_message(reply, "sender not allowed");
        return;
    }
    GCharPtr json(webkit_.jsc_value_to_json(message, 0));
    const BridgeRead checked = bridge_->read(json ? json.get() : "", current);
    if (!checked.ok) {
        webkit_.webkit_script_message_reply_return_error_message(reply, checked.error.c_str());
        return;
    }
    if (checked.request.operation == "print") {
        startPrint(checked.request.args, message, reply);
        return;
    }
    returnReply(webkit_, reply, webkit_.jsc_value_get_context(message), bridge_->perform(checked.request));
}

void MainWindow::startPrint(const nlohmann::json& args, JSCValue* message, WebKitScriptMessageReply* reply) {
    const PrintPaperRead paper = readPrintPaper(args);
    if (!paper.ok) {
        webkit_.webkit_script_message_reply_return_error_message(reply, paper.error.c_str());
        return;
    }
    // The answer goes back when the print has ended, after this handler has returned.
    struct Pending {
        WebKitPtr<WebKitScriptMessageReply> reply;
        GObjectPtr<JSCContext> context;
    };
    auto pending = std::make_shared<Pending>(Pending{
        WebKitPtr<WebKitScriptMessageReply>(webkit_.webkit_script_message_reply_ref(reply),
                                            webkit_.webkit_script_message_reply_unref),
        GObjectPtr<JSCContext>(static_cast<JSCContext*>(g_object_ref(webkit_.jsc_value_get_context(message))))});
    const WebKitApi* webkit = &webkit_;
    printer_->print(paper.paper, [webkit, pending](const BridgeReply& answer) {
        returnReply(*webkit, pending->reply.get(), pending->context.get(), answer);
    });
}

gboolean MainWindow::onHostRequest(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                   gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    try {
        window->answerHostRequest(message, reply);
    } catch (const std::exception& e) {
        window->webkit_.webkit_script_message_reply_return_error_message(reply, e.what());
    }
    return TRUE;
}

void MainWindow::show() {
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
}

void MainWindow::serve(WebKitURISchemeRequest* request) {
    const std::string_view uri = webkit_.webkit_uri_scheme_request_get_uri(request);
    const AssetResponse answer = assets_.serve(pathOfUri(uri));
    // The body stays valid for the process: the server keeps decoded entries.
    GObjectPtr<GInputStream> stream(
        g_memory_input_stream_new_from_data(answer.body.data(), static_cast<gssize>(answer.body.size()), nullptr));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_.webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(answer.body.size())));
    const std::string type(answer.contentType);
    webkit_.webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status), nullptr);
    webkit_.webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    webkit_.webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void MainWindow::onSchemeRequest(WebKitURISchemeRequest* request, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    try {
        window->serve(request);
    } catch (const std::exception& e) {
        const GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, e.what()));
        window->webkit_.webkit_uri_scheme_request_finish_error(request, error.get());
    }
}

gboolean MainWindow::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer self) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    const auto& webkit = static_cast<MainWindow*>(self)->webkit_;
    auto* action = webkit.webkit_navigation_policy_decision_get_navigation_action(
        reinterpret_cast<WebKitNavigationPolicyDecision*>(decision));
    const char* uri = webkit.webkit_uri_request_get_uri(webkit.webkit_navigation_action_get_request(action));
    // The app never leaves its own origin, in the main frame or in any frame.
    if (uri != nullptr && isPrivateOrigin(uri)) return FALSE;
    webkit.webkit_policy_decision_ignore(decision);
    return TRUE;
}

GtkWidget* MainWindow::onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    const auto& webkit = window->webkit_;
    try {
        const char* uri = webkit.webkit_uri_request_get_uri(webkit.webkit_navigation_action_get_request(action));
        const std::string_view target = uri != nullptr ? uri : "";
        // Pages opened in a new window (the catalogue export) belong in the
        // user's browser; no other scheme is handed out. Without a browser
        // the web view saves the address's file itself, where the operator says.
        if (target.starts_with("http://") || target.starts_with("https://")) {
            GError* reported = nullptr;
            if (!g_app_info_launch_default_for_uri(uri, nullptr, &reported)) {
                const GErrorPtr error(reported);
                g_message("no program opens %s (%s): saving it instead", uri, error->message);
                window->exportSaver_->save(uri);
            }
        }
    } catch (const std::exception& e) {
        g_warning("opening a new window's address failed: %s", e.what());
    }
    return nullptr;
}

void MainWindow::onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    const auto& webkit = window->webkit_;
    const WebKitPtr<WebKitApplicationInfo> info(webkit.webkit_application_info_new(),
                                                webkit.webkit_application_info_unref);
    webkit.webkit_application_info_set_name(info.get(), "kawira-arsana");
    webkit.webkit_application_info_set_version(info.get(), kVersionMajor, kVersionMinor, kVersionPatch);
    webkit.webkit_automation_session_set_application_info(session, info.get());
    g_signal_connect(session, "create-web-view", G_CALLBACK(&MainWindow::onAutomationCreateView), self);
}

WebKitWebView* MainWindow::onAutomationCreateView(WebKitAutomationSession*, gpointer self) {
    // The driver drives the one main view; the program never opens another.
    return reinterpret_cast<WebKitWebView*>(static_cast<MainWindow*>(self)->webView_);
}

// A close from the system (window manager, Alt+F4) is held and put to the page, which may ask
// the operator first; the page then closes through the bridge or leaves the window open. A
// page that does not hold the event (nothing to lose, or no page) lets the window close.
gboolean MainWindow::onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    if (window->windowOperations_->closeQueued()) return FALSE;
    try {
        window->askPageToClose();
    } catch (const std::exception& e) {
        g_warning("asking the page before closing failed: %s", e.what());
        return FALSE;
    }
    return TRUE;
}

void MainWindow::askPageToClose() {
    if (askingPageToClose_) return;
    askingPageToClose_ = true;
    pageEvents_->send(kCloseRequested, nlohmann::json::object(), [this](bool held) {
        askingPageToClose_ = false;
        if (!held && windowOperations_) windowOperations_->perform("close");
    });
}

gboolean MainWindow::onScroll(GtkWidget*, GdkEventScroll* event, gpointer) {
    // Ctrl + wheel would zoom the page; the frame is laid out for one size.
    return (event->state & GDK_CONTROL_MASK) != 0 ? TRUE : FALSE;
}

}  // namespace kawira
