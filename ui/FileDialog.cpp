/*
 * Keeps a dialog's options between uses; a confirmed or dropped path is stored in them by
 * Remember.
 */
#include "FileDialog.h"

#include <QFileInfo>

namespace orvandel::ui {

FileDialog::FileDialog(FileDialogOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {}

bool FileDialog::Execute(PlatformServices& services, QWidget* owner) {
  const std::optional<QString> chosen = services.ChooseFile(owner, options_);
  if (!chosen) return false;
  Remember(*chosen);
  return true;
}

void FileDialog::Remember(const QString& path) {
  options_.fileName = path;
  options_.directory = QFileInfo(path).absolutePath();
}

// Only the file name is searched for a dot, so "v1.2/data" with suffix "dat" becomes
// "v1.2/data.dat".
QString WithDefaultSuffix(const QString& path, const QString& suffix) {
  const QString name = QFileInfo(path).fileName();
  if (suffix.isEmpty() || name.isEmpty() || name.contains('.')) return path;
  return path + '.' + suffix;
}

}  // namespace orvandel::ui
