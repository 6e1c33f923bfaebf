/*
 * Sends events into the page by evaluating a small script, and reports back whether a listener
 * held them. send() builds the script and starts the evaluation; onEvaluated() later turns the
 * script's result into the caller's answer. What the answer needs travels in its own heap object,
 * so a reply may arrive after the PageEvents object is gone. The web view's "destroy" signal
 * clears the stored pointer, after which send() answers false at once.
 */
#include "gtk/page_events.h"

#include <exception>
#include <memory>

#include "gtk/glib_ptr.h"

namespace kawira {

namespace {

// Holds the function table itself rather than the PageEvents, whose lifetime the evaluation does
// not extend.
struct PendingAnswer {
    const WebKitApi* webkit;
    PageEvents::Answer answer;
};

// Runs below GLib's C code, which an exception must not unwind through, so whatever the callback
// throws ends here as a warning.
void giveAnswer(const PageEvents::Answer& answer, bool held) noexcept {
    try {
        answer(held);
    } catch (const std::exception& e) {
        g_warning("handling the page's answer failed: %s", e.what());
    } catch (...) {
        g_warning("handling the page's answer failed");
    }
}

void onEvaluated(GObject* view, GAsyncResult* result, gpointer data) {
    // Taking ownership first frees the request on every path out of this function.
    const std::unique_ptr<PendingAnswer> pending(static_cast<PendingAnswer*>(data));
    GError* reported = nullptr;
    const GObjectPtr<JSCValue> value(pending->webkit->webkit_web_view_evaluate_javascript_finish(
        reinterpret_cast<WebKitWebView*>(view), result, &reported));
    const GErrorPtr error(reported);
    if (error) g_warning("the page did not take a host event: %s", error->message);
    // dispatchEvent answers false when a listener held the event.
    const bool held = value && pending->webkit->jsc_value_is_boolean(value.get()) &&
                      !pending->webkit->jsc_value_to_boolean(value.get());
    // Reached after a script error too: value is null then, so held is false and the caller still
    // gets its answer.
    if (pending->answer) giveAnswer(pending->answer, held);
}

}  // namespace

PageEvents::PageEvents(const WebKitApi& webkit, GtkWidget* webView) : webkit_(webkit), webView_(webView) {
    g_signal_connect(webView_, "destroy", G_CALLBACK(&PageEvents::onWebViewDestroyed), this);
}

PageEvents::~PageEvents() {
    if (webView_ != nullptr) g_signal_handlers_disconnect_by_data(webView_, this);
}

void PageEvents::onWebViewDestroyed(GtkWidget*, gpointer self) {
    auto* events = static_cast<PageEvents*>(self);
    // The destructor skips its own disconnect once webView_ is null, so it has to be done here,
    // before the pointer is cleared.
    g_signal_handlers_disconnect_by_data(events->webView_, events);
    events->webView_ = nullptr;
}

// Strings in `name` and `detail` must be valid UTF-8: dump() throws on anything else, before the
// evaluation starts.
void PageEvents::send(const std::string& name, const nlohmann::json& detail, Answer answer) {
    if (webView_ == nullptr) {
        // Here the answer comes before send() returns, otherwise from the main loop later; callers
        // must cope with both.
        if (answer) giveAnswer(answer, false);
        return;
    }
    // Both values go in as JSON literals (ASCII only), so nothing in them is read as code.
    const std::string script = "window.dispatchEvent(new CustomEvent(" + nlohmann::json(name).dump(-1, ' ', true) +
                               ", { cancelable: true, detail: " + detail.dump(-1, ' ', true) + " }));";
    // The script's last expression is its result, so dispatchEvent's boolean reaches
    // onEvaluated(). With the name "kawira:x" and the detail {"n":1}, the page runs
    // window.dispatchEvent(new CustomEvent("kawira:x", { cancelable: true, detail: {"n":1} })).
    webkit_.webkit_web_view_evaluate_javascript(reinterpret_cast<WebKitWebView*>(webView_), script.c_str(),
                                                static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
                                                &onEvaluated, new PendingAnswer{&webkit_, std::move(answer)});
}

}  // namespace kawira
