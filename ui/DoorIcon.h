#pragma once
// The 16 x 16 picture of the exit button: an open door, in colour and greyed for disabled. It is
// drawn for the size and pixel density asked for, so it stays sharp on a scaled screen.

#include <QIcon>

namespace orvandel::ui {

QIcon DoorIcon();

}  // namespace orvandel::ui
