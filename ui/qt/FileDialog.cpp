/*
 * Converts a FileChoice into the options Qt's file dialogs take, and works out suffixes from
 * filters and paths. FileDialog holds a reference, not a copy, so each call converts the choice's
 * current values and the choice must outlive it.
 */
#include "FileDialog.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace orvandel::ui {

FileDialog::FileDialog(const FileChoice& choice, QObject* parent) : QObject(parent), choice_(choice) {}

FileDialogOptions FileDialog::Options() const { return QtDialogOptions(choice_); }

QString FileDialog::FileName() const { return QString::fromStdString(choice_.fileName); }

FileDialogOptions QtDialogOptions(const FileChoice& choice) {
  FileDialogOptions options;
  options.mode = choice.mode == FileChoice::Mode::Save ? FileDialogOptions::Mode::Save
                                                       : FileDialogOptions::Mode::OpenExisting;
  for (const FileFilter& filter : choice.filters) {
    options.nameFilters.append(QString::fromStdString(filter.name + " (" + filter.pattern + ")"));
  }
  options.defaultSuffix = QString::fromStdString(choice.defaultExtension);
  options.fileName = QString::fromStdString(choice.fileName);
  options.directory = QString::fromStdString(choice.directory);
  return options;
}

QString SuffixOfFilter(const QString& nameFilter, const QString& fallback) {
  // One pattern only: "(*.tar.gz)" gives "tar.gz", while "(*.jpg *.png)" and "(*.*)" give the
  // fallback.
  static const QRegularExpression onePattern(QStringLiteral("\\(\\*\\.([^ *?()]+)\\)$"));
  const QRegularExpressionMatch match = onePattern.match(nameFilter);
  return match.hasMatch() ? match.captured(1) : fallback;
}

QString WithDefaultSuffix(const QString& path, const QString& suffix) {
  const QString name = QFileInfo(path).fileName();
  // Only the file name counts: "/v1.2/data" with "txt" becomes "/v1.2/data.txt", while "data.old"
  // stays.
  if (suffix.isEmpty() || name.isEmpty() || name.contains('.')) return path;
  return path + '.' + suffix;
}

}  // namespace orvandel::ui
