#include "BaseName.h"

namespace orvandel::ui {
namespace {

// Where a folder ends in a path of this system. Windows takes "\" and a drive's ":" (and "/",
// which it reads as "\" and Qt hands out).
#ifdef _WIN32
constexpr QChar kSeparators[] = {QChar('\\'), QChar(':'), QChar('/')};
#else
constexpr QChar kSeparators[] = {QChar('/'), QChar('\\'), QChar(':')};
#endif

}  // namespace

QString BaseName(const QString& path) {
  qsizetype start = 0;
  for (const QChar separator : kSeparators) {
    start = std::max(start, path.lastIndexOf(separator) + 1);
  }
  const QString name = path.mid(start);
  const qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.left(dot);
}

}  // namespace orvandel::ui
