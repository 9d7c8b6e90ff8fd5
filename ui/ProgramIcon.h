#pragma once
// The program's own icon, the SVG that the desktop entry and the packages use too.

#include <QIcon>

namespace orvandel::ui {

// Rendered from the SVG built into the program at the sizes desktops ask for; empty only if the
// built-in file cannot be read.
QIcon ProgramIcon();

}  // namespace orvandel::ui
