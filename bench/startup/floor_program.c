/* The engine's floor for the start-up benchmark: the smallest WebKitGTK
 * program that shows a trivial page from a custom scheme in a 1280 x 820
 * window. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char page[] = "<!doctype html><html><body><h1>floor</h1></body></html>";

/* Answers every request of the scheme with the same page, whatever the path. */
static void serve(WebKitURISchemeRequest* request, gpointer data) {
    (void)data;
    /* The stream reads the static array in place, so no free function is given; the - 1 leaves out
       the terminating NUL. */
    GInputStream* stream = g_memory_input_stream_new_from_data(page, sizeof page - 1, NULL);
    webkit_uri_scheme_request_finish(request, stream, sizeof page - 1, "text/html");
    /* WebKit holds its own reference by now, so this one is dropped. */
    g_object_unref(stream);
}

static void activate(GtkApplication* app, gpointer data) {
    (void)data;
    GtkWidget* window = gtk_application_window_new(app);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
    WebKitWebContext* context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "floor", serve, NULL, NULL);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "floor://localhost/");
    gtk_widget_show_all(window);
}

int main(void) {
    /* NON_UNIQUE makes each run start its own instance instead of activating one already running. */
    GtkApplication* app = gtk_application_new(NULL, G_APPLICATION_NON_UNIQUE);
    g_signal_connect(app, "activate", G_CALLBACK(activate), NULL);
    int status = g_application_run(G_APPLICATION(app), 0, NULL);
    g_object_unref(app);
    return status;
}
