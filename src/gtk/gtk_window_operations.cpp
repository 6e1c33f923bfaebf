/*
 * Carries out the page's window operations by mapping each name to GTK calls and a JSON answer:
 * commands answer null, queries answer a value. A destroyed window, a drag without a recorded
 * press or an unknown name throws, which HostBridge::handle turns into an error reply. The
 * button-press handler records what start_dragging needs later, and the destroy handler clears
 * both widget pointers, which perform and the destructor check before touching GTK.
 */
#include "gtk/gtk_window_operations.h"

#include <stdexcept>
#include <string>

#include "gtk/glib_ptr.h"

namespace kawira {

namespace {

nlohmann::json monitorJson(GdkMonitor* monitor) {
    if (monitor == nullptr) return nullptr;
    GdkRectangle area;
    // GDK reports geometry in application pixels, so a monitor 3840 device pixels wide at scale
    // factor 2 gives width 1920.
    gdk_monitor_get_geometry(monitor, &area);
    const char* model = gdk_monitor_get_model(monitor);
    return {{"name", model ? model : ""},
            {"position", {{"x", area.x}, {"y", area.y}}},
            {"size", {{"width", area.width}, {"height", area.height}}},
            {"scaleFactor", gdk_monitor_get_scale_factor(monitor)}};
}

}  // namespace

GtkWindowOperations::GtkWindowOperations(GtkWidget* window, GtkWidget* content) : window_(window), content_(content) {
    g_signal_connect(content_, "button-press-event", G_CALLBACK(&GtkWindowOperations::onButtonPress), this);
    // Closing the window ends the program while this object still exists; from then on
    // nothing here may reach the window or its content.
    g_signal_connect(window_, "destroy", G_CALLBACK(&GtkWindowOperations::onWindowDestroyed), this);
}

// A null window_ means onWindowDestroyed has already disconnected everything. Otherwise the
// widgets outlive this object, and their handlers would be called with a dangling self.
GtkWindowOperations::~GtkWindowOperations() {
    if (window_ == nullptr) return;
    g_signal_handlers_disconnect_by_data(content_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
}

// The pointers are cleared last because the disconnect calls still need them.
void GtkWindowOperations::onWindowDestroyed(GtkWidget*, gpointer self) {
    auto* ops = static_cast<GtkWindowOperations*>(self);
    g_signal_handlers_disconnect_by_data(ops->content_, ops);
    g_signal_handlers_disconnect_by_data(ops->window_, ops);
    ops->window_ = nullptr;
    ops->content_ = nullptr;
}

gboolean GtkWindowOperations::onButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* ops = static_cast<GtkWindowOperations*>(self);
    // Root coordinates are kept because the move drag expects screen positions, not widget ones.
    // The cast drops the fraction, so 812.6 becomes 812.
    ops->lastPress_ = {event->button, static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time};
    return FALSE;  // the page gets the press as usual
}

gboolean GtkWindowOperations::closeLater(gpointer window) {
    // The source holds its own reference: a window destroyed meanwhile is still an object here,
    // and GTK ignores a close for a window that is no longer shown.
    gtk_window_close(GTK_WINDOW(window));
    // Removing the source makes this run once and releases the reference taken when it was queued.
    return G_SOURCE_REMOVE;
}

void GtkWindowOperations::toggleMaximize() {
    if (gtk_window_is_maximized(GTK_WINDOW(window_))) {
        gtk_window_unmaximize(GTK_WINDOW(window_));
    } else {
        gtk_window_maximize(GTK_WINDOW(window_));
    }
}

nlohmann::json GtkWindowOperations::perform(std::string_view operation) {
    if (window_ == nullptr) throw std::runtime_error("the window is gone");
    GtkWindow* window = GTK_WINDOW(window_);
    GdkWindow* surface = gtk_widget_get_window(window_);
    // An unrealized window has no surface yet; the empty state then reads as not minimized.
    const auto state = surface ? gdk_window_get_state(surface) : GdkWindowState{};
    if (operation == "minimize") {
        gtk_window_iconify(window);
    } else if (operation == "maximize") {
        gtk_window_maximize(window);
    } else if (operation == "unmaximize") {
        gtk_window_unmaximize(window);
    } else if (operation == "toggle_maximize" || operation == "toggle_maximize_from_drag") {
        toggleMaximize();
    } else if (operation == "close") {
        // After the answer has gone back: closing ends the event loop and the process. One close
        // is queued at most; a second would reach the window after the first has destroyed it.
        if (!closeQueued_) {
            closeQueued_ = true;
            g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &GtkWindowOperations::closeLater, g_object_ref(window_),
                            g_object_unref);
        }
    } else if (operation == "start_dragging") {
        // GDK numbers mouse buttons from 1, so 0 can only mean that no press has been recorded.
        if (lastPress_.button == 0) throw std::runtime_error("no mouse press to drag the window from");
        gtk_window_begin_move_drag(window, static_cast<gint>(lastPress_.button), lastPress_.x, lastPress_.y,
                                   lastPress_.time);
    } else if (operation == "is_maximized") {
        // gboolean is an int: without the cast the page would receive 1 or 0 instead of true or
        // false.
        return static_cast<bool>(gtk_window_is_maximized(window));
    } else if (operation == "is_minimized") {
        return (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    } else if (operation == "is_focused") {
        return static_cast<bool>(gtk_window_is_active(window));
    } else if (operation == "is_visible") {
        // GTK's visible flag stays set while a window is minimized, so the iconified state has to
        // be ruled out as well.
        return gtk_widget_get_visible(window_) && (state & GDK_WINDOW_STATE_ICONIFIED) == 0;
    } else if (operation == "is_resizable") {
        return static_cast<bool>(gtk_window_get_resizable(window));
    } else if (operation == "inner_size") {
        // This measures the page area alone, while outer_size asks the window itself.
        return {{"width", gtk_widget_get_allocated_width(content_)},
                {"height", gtk_widget_get_allocated_height(content_)}};
    } else if (operation == "outer_size") {
        int width = 0, height = 0;
        gtk_window_get_size(window, &width, &height);
        return {{"width", width}, {"height", height}};
    } else if (operation == "outer_position") {
        int x = 0, y = 0;
        gtk_window_get_position(window, &x, &y);
        return {{"x", x}, {"y", y}};
    } else if (operation == "scale_factor") {
        return gtk_widget_get_scale_factor(window_);
    } else if (operation == "current_monitor") {
        // Without a surface there is no position to look a monitor up by, so the answer is null.
        if (surface == nullptr) return nullptr;
        return monitorJson(gdk_display_get_monitor_at_window(gdk_window_get_display(surface), surface));
    } else if (operation == "available_monitors") {
        GdkDisplay* display = gtk_widget_get_display(window_);
        nlohmann::json monitors = nlohmann::json::array();
        for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
            monitors.push_back(monitorJson(gdk_display_get_monitor(display, i)));
        }
        return monitors;
    } else if (operation == "theme") {
        gboolean preferDark = FALSE;
        gchar* name = nullptr;
        g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &preferDark, "gtk-theme-name",
                     &name, nullptr);
        // g_object_get hands back a newly allocated string, which this holder frees. The name may
        // be null, hence the check before the suffix test. With the preference off, "Adwaita-dark"
        // gives dark and "Adwaita" gives light.
        const GCharPtr themeName(name);
        const bool dark = preferDark || (themeName && g_str_has_suffix(themeName.get(), "-dark"));
        return dark ? "dark" : "light";
    } else if (operation == "title") {
        const char* title = gtk_window_get_title(window);
        return title ? title : "";
    } else {
        throw std::runtime_error("window." + std::string(operation) + " is not supported");
    }
    // Commands end here, and their null answer means the request was passed on, not that the
    // window has already changed; a queued close has not run yet.
    return nullptr;
}

}  // namespace kawira
