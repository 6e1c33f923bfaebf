#pragma once

#include <gtk/gtk.h>

#include "core/host_bridge.h"

namespace kawira {

// The window operations of the bridge on a GTK window. Runs on the main
// thread, where GTK and the bridge's message handler live.
class GtkWindowOperations : public WindowOperations {
public:
    GtkWindowOperations(GtkWidget* window, GtkWidget* content);
    ~GtkWindowOperations() override;
    GtkWindowOperations(const GtkWindowOperations&) = delete;
    GtkWindowOperations& operator=(const GtkWindowOperations&) = delete;

    nlohmann::json perform(std::string_view operation) override;

    // Whether the page has asked to close (and so has asked the operator already, if at all).
    bool closeQueued() const { return closeQueued_; }

private:
    static gboolean onButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
    static void onWindowDestroyed(GtkWidget* window, gpointer self);
    static gboolean closeLater(gpointer window);
    void toggleMaximize();

    GtkWidget* window_;   // null once the window is destroyed
    GtkWidget* content_;  // null with window_
    bool closeQueued_ = false;
    // The last mouse press on the page: the system's move loop starts from it.
    struct Press {
        guint button = 0;
        gint x = 0, y = 0;
        guint32 time = 0;
    } lastPress_;
};

}  // namespace kawira
