#pragma once
// What a drag brings, as a source file: one local regular file, or nothing.

#include <QString>
#include <optional>

class QMimeData;

namespace orvandel::ui {

// The full path when the drag carries exactly one URL naming a regular file on this machine (a
// link to one included); nothing for folders, several files, remote URLs or plain text.
std::optional<QString> DroppedLocalFile(const QMimeData* data);

}  // namespace orvandel::ui
