/*
 * Loads the icon sizes from the compiled-in resources, skipping any that fail to load, and makes
 * them GTK's default window icons.
 */
#include "lib/window_icons.h"

#include <gtk/gtk.h>

#include <string>

namespace kawira {

void installWindowIcons() {
    GList* icons = nullptr;
    for (const char* size : {"16", "24", "32", "48", "64", "256"}) {
        const std::string path = std::string("/id/kawira/Arsana/icons/") + size + ".png";
        if (GdkPixbuf* icon = gdk_pixbuf_new_from_resource(path.c_str(), nullptr)) {
            icons = g_list_append(icons, icon);
        }
    }
    gtk_window_set_default_icon_list(icons);
    // GTK keeps its own references, so the list and ours are released.
    g_list_free_full(icons, g_object_unref);
}

}  // namespace kawira
