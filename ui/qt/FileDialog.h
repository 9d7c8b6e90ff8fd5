#pragma once
// The Qt face of a file dialog component: a named object of the window that shows, in Qt's
// terms, the dialog the window's steps keep between uses.

#include <QObject>

#include "FormServices.h"
#include "PlatformServices.h"

namespace orvandel::ui {

class FileDialog : public QObject {
  Q_OBJECT

 public:
  FileDialog(const FileChoice& choice, QObject* parent);

  FileDialogOptions Options() const;
  QString FileName() const;

 private:
  const FileChoice& choice_;
};

// A dialog as the Qt desktop takes it: Qt name filters and QStrings.
FileDialogOptions QtDialogOptions(const FileChoice& choice);

// The suffix a Qt name filter stands for ("PNG Picture (*.png)" gives "png"), or `fallback` when it
// stands for no one suffix ("All Files (*)").
QString SuffixOfFilter(const QString& nameFilter, const QString& fallback);

// The path with "." + suffix added when its file name has no extension.
QString WithDefaultSuffix(const QString& path, const QString& suffix);

}  // namespace orvandel::ui
