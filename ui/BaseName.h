#pragma once
// The name a proposed output starts with: the source's file name without its folder and without
// its last extension.

#include <QString>

namespace orvandel::ui {

// The folder ends at the last folder separator: "/" here; on Windows also "\" and a drive's
// colon. The extension starts at the last "." after it. A name without "." stays whole.
QString BaseName(const QString& path);

}  // namespace orvandel::ui
