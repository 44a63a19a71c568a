// The look of every window of the Qt backend: pages, status windows and
// message boxes share one style and palette, so each control reads as what it
// is on a current Linux desktop whatever theme the desktop has. Internal to
// the Qt backend.
#pragma once

#include <QFont>

namespace platform {

// Fusion with its own light palette, and the default button marked plainly.
void InstallPageStyle();

// What a template's font becomes: the desktop's sans-serif at the template's size.
[[nodiscard]] QFont DialogFont(int points);

}  // namespace platform
