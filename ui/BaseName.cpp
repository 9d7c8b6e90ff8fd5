#include "BaseName.h"

#include <QtGlobal>
#include <algorithm>

namespace orvandel::ui {
namespace {

// Elsewhere "\" and ":" are ordinary characters of a file name.
#ifdef Q_OS_WIN
constexpr char16_t kFolderSeparators[] = {u'/', u'\\', u':'};
#else
constexpr char16_t kFolderSeparators[] = {u'/'};
#endif

}  // namespace

QString BaseName(const QString& path) {
  qsizetype start = 0;
  for (const char16_t separator : kFolderSeparators) {
    start = std::max(start, path.lastIndexOf(QChar(separator)) + 1);
  }
  const QString name = path.mid(start);
  const qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.left(dot);
}

}  // namespace orvandel::ui
