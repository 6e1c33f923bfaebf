#include "gtk/window_icons.h"

#include <gtk/gtk.h>

#include <string>

#include "gtk/glib_ptr.h"

namespace kawira {

void installWindowIcons() {
    GObjectListPtr icons;
    for (const char* size : {"16", "24", "32", "48", "64", "256"}) {
        const std::string path = std::string("/id/kawira/Arsana/icons/") + size + ".png";
        if (GdkPixbuf* icon = gdk_pixbuf_new_from_resource(path.c_str(), nullptr)) {
            // The list takes the icon's reference; appending keeps the head.
            icons.reset(g_list_append(icons.release(), icon));
        }
    }
    gtk_window_set_default_icon_list(icons.get());
}

}  // namespace kawira
