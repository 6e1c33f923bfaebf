#pragma once

#include <glib-object.h>

#include <memory>

namespace kawira {

// Calls `Free` on the held pointer: the deleter of every holder below.
template <auto Free>
struct GFreeWith {
    template <typename T>
    void operator()(T* pointer) const {
        Free(pointer);
    }
};

// Owns one reference to a GObject.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GFreeWith<g_object_unref>>;

// Owns a g_malloc'd block (strings from g_build_filename and the like).
using GCharPtr = std::unique_ptr<gchar, GFreeWith<g_free>>;

// Owns an error reported through a GError** out-parameter.
using GErrorPtr = std::unique_ptr<GError, GFreeWith<g_error_free>>;

// Owns an open directory listing.
using GDirPtr = std::unique_ptr<GDir, GFreeWith<g_dir_close>>;

// Owns a list and one reference to each GObject in it.
struct GObjectListFree {
    void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};
using GObjectListPtr = std::unique_ptr<GList, GObjectListFree>;

}  // namespace kawira
