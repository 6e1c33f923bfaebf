#pragma once

#include <gtk/gtk.h>

namespace kawira {

// Tells the operator that the system web view is missing; returns when the
// dialog is closed (OK, Escape or the window's close).
void showRuntimeMissingDialog();

}  // namespace kawira
