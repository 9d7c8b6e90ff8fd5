#pragma once
// A file dialog the window keeps between uses, so that it remembers what was chosen with it.

#include <QObject>

#include "PlatformServices.h"

namespace orvandel::ui {

class FileDialog : public QObject {
  Q_OBJECT

 public:
  FileDialog(FileDialogOptions options, QObject* parent);

  const FileDialogOptions& Options() const { return options_; }
  QString FileName() const { return options_.fileName; }
  void SetFileName(const QString& fileName) { options_.fileName = fileName; }

  // Shows the dialog. On confirmation the chosen path becomes the file name and its folder the
  // dialog's own; on cancel nothing changes.
  bool Execute(PlatformServices& services, QWidget* owner);
  // Takes `path` as if it had been chosen in the dialog (a file dropped on the window).
  void Remember(const QString& path);

 private:
  FileDialogOptions options_;
};

// The path with "." + suffix added when its file name has no extension.
QString WithDefaultSuffix(const QString& path, const QString& suffix);

}  // namespace orvandel::ui
