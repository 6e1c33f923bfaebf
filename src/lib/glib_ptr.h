#pragma once

#include <glib-object.h>

#include <memory>

namespace kawira {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};

// Owns one reference to a GObject.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Owns a g_malloc'd block (strings from g_build_filename and the like).
using GCharPtr = std::unique_ptr<gchar, GFree>;

}  // namespace kawira
