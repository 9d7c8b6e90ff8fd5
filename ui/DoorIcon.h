#pragma once
// The 16 x 16 picture of the exit button: an open door, in colour and greyed for disabled.

#include <QIcon>

namespace orvandel::ui {

QIcon DoorIcon();

}  // namespace orvandel::ui
