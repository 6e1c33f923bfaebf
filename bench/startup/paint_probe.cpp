// LD_PRELOAD probe for the start-up benchmark: reports the first paint of a
// WebKitGTK program from outside, without changing the program. It wraps
// gtk_container_add; when a web view is put into a window it watches the
// view's load, and once the document has loaded and two animation frames
// have passed it writes "painted" to the file descriptor in KAWIRA_PAINT_FD.
#include <dlfcn.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using CallAsync = void (*)(GObject*, const char*, gssize, GVariant*, const char*, const char*, GCancellable*,
                           GAsyncReadyCallback, gpointer);

void reportPainted(GObject*, GAsyncResult*, gpointer) {
    const char* fd = std::getenv("KAWIRA_PAINT_FD");
    if (fd == nullptr) return;
    const char line[] = "painted\n";
    if (write(std::atoi(fd), line, sizeof line - 1) < 0) std::perror("paint probe");
}

void onLoadChanged(GObject* view, int event, gpointer) {
    constexpr int kLoadFinished = 3;
    if (event != kLoadFinished) return;
    static bool reported = false;
    if (reported) return;
    reported = true;
    auto call = reinterpret_cast<CallAsync>(dlsym(RTLD_DEFAULT, "webkit_web_view_call_async_javascript_function"));
    if (call == nullptr) return;
    const char* body = "await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))); return 1;";
    call(view, body, -1, nullptr, nullptr, nullptr, nullptr, reportPainted, nullptr);
}

}  // namespace

extern "C" void gtk_container_add(GtkContainer* container, GtkWidget* widget) {
    using Real = void (*)(GtkContainer*, GtkWidget*);
    static auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "gtk_container_add"));
    if (std::strcmp(G_OBJECT_TYPE_NAME(widget), "WebKitWebView") == 0) {
        g_signal_connect(widget, "load-changed", G_CALLBACK(onLoadChanged), nullptr);
    }
    real(container, widget);
}
