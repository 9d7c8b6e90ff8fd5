#include "BaseName.h"

#include "OutputNames.h"

namespace orvandel::ui {

// The rule lives in the core, where the command line's split names its files by it too. The
// separators and the dot are ASCII, so cutting the UTF-8 bytes cuts the same characters.
QString BaseName(const QString& path) {
  return QString::fromStdString(orvandel::BaseName(path.toStdString()));
}

}  // namespace orvandel::ui
