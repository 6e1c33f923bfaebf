#include "gtk/gtk_window_operations.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

// GTK and the session bus keep process-long allocations of their own that the leak checker
// would report at exit; the code under test allocates nothing through them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\n"
           "leak:libfontconfig.so\n";
}

namespace kawira {
namespace {

// Runs the main loop until nothing is left to do, so every queued idle has run.
void drainMainLoop() {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

class GtkWindowOperationsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs a display (run under tools/with-display.sh)";
        // A GLib critical is a failure here, as in the program under test.
        g_log_set_always_fatal(static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_ERROR));
    }

    void SetUp() override {
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        content_ = gtk_event_box_new();
        gtk_container_add(GTK_CONTAINER(window_), content_);
        g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer count) -> gboolean {
                             ++*static_cast<int*>(count);
                             return FALSE;  // the default: the window is destroyed
                         }),
                         &deleteEvents_);
        g_signal_connect(window_, "destroy",
                         G_CALLBACK(+[](GtkWidget*, gpointer gone) { *static_cast<bool*>(gone) = true; }), &destroyed_);
        gtk_widget_show_all(window_);
        drainMainLoop();
    }

    GtkWidget* window_ = nullptr;
    GtkWidget* content_ = nullptr;
    int deleteEvents_ = 0;
    bool destroyed_ = false;
};

TEST_F(GtkWindowOperationsTest, TwoCloseRequestsCloseTheWindowOnce) {
    {
        GtkWindowOperations operations(window_, content_);
        operations.perform("close");
        operations.perform("close");
        EXPECT_FALSE(destroyed_) << "the window closes after the answer has gone back, not during the call";
    }
    drainMainLoop();
    EXPECT_TRUE(destroyed_);
    EXPECT_EQ(deleteEvents_, 1);
}

TEST_F(GtkWindowOperationsTest, ACloseQueuedBeforeTheWindowWentElsewhereReachesNoFreedWindow) {
    GtkWindowOperations operations(window_, content_);
    operations.perform("close");
    gtk_widget_destroy(window_);
    drainMainLoop();
    EXPECT_TRUE(destroyed_);
    EXPECT_EQ(deleteEvents_, 0);
}

}  // namespace
}  // namespace kawira
