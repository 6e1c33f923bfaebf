#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "gtk/webkit_api.h"

namespace kawira {

// What the host tells the page on its own: a window event (a CustomEvent named kawira:…) sent
// in the page's world. Runs on the main thread.
class PageEvents {
public:
    // Whether a listener of the page held the event (called preventDefault()); false as well when
    // the page could not be reached (no page, a script error).
    using Answer = std::function<void(bool held)>;

    PageEvents(const WebKitApi& webkit, GtkWidget* webView);
    ~PageEvents();
    PageEvents(const PageEvents&) = delete;
    PageEvents& operator=(const PageEvents&) = delete;

    // Sends `name` with `detail`; `answer`, when given, is called once with whether it was held.
    void send(const std::string& name, const nlohmann::json& detail, Answer answer = {});

private:
    static void onWebViewDestroyed(GtkWidget* view, gpointer self);

    const WebKitApi& webkit_;
    GtkWidget* webView_;  // null once destroyed
};

}  // namespace kawira
