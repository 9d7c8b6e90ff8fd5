#include "BaseName.h"

namespace orvandel::ui {

QString BaseName(const QString& path) {
  qsizetype start = 0;
  for (const QChar separator : {QChar('/'), QChar('\\'), QChar(':')}) {
    start = std::max(start, path.lastIndexOf(separator) + 1);
  }
  const QString name = path.mid(start);
  const qsizetype dot = name.lastIndexOf('.');
  return dot < 0 ? name : name.left(dot);
}

}  // namespace orvandel::ui
