/*
 * Narrows a drag to one path, from its URL list down to the file system, and gives nothing at the
 * first check that fails.
 */
#include "DroppedFile.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace orvandel::ui {

std::optional<QString> DroppedLocalFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return std::nullopt;
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  const QFileInfo file(urls.front().toLocalFile());
  if (!file.isFile()) return std::nullopt;
  return file.absoluteFilePath();
}

}  // namespace orvandel::ui
