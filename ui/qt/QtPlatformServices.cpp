#include "QtPlatformServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>

#include "FileDialog.h"

namespace orvandel::ui {
namespace {

// A full path opens in its own folder with the file selected; a bare name in the dialog's folder.
void StartAt(QFileDialog& dialog, const FileDialogOptions& options) {
  const QFileInfo start(options.fileName);
  if (!options.fileName.isEmpty() && start.isAbsolute()) {
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
    return;
  }
  if (!options.directory.isEmpty()) dialog.setDirectory(options.directory);
  if (!options.fileName.isEmpty()) dialog.selectFile(options.fileName);
}

}  // namespace

std::optional<QString> QtPlatformServices::ChooseFile(QWidget* owner, const FileDialogOptions& options) {
  const bool save = options.mode == FileDialogOptions::Mode::Save;
  QFileDialog dialog(owner);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The window asks about overwriting itself, after the dialog has closed.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, save);
  if (!options.nameFilters.isEmpty()) {
    dialog.setNameFilters(options.nameFilters);
    dialog.selectNameFilter(options.nameFilters.first());
  }
  dialog.setDefaultSuffix(options.defaultSuffix);
  // A name typed without an extension gets the one of the kind of file chosen below it.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, &options](const QString& filter) {
                     dialog.setDefaultSuffix(SuffixOfFilter(filter, options.defaultSuffix));
                   });
  StartAt(dialog, options);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // A desktop's native dialog may not add the default suffix itself.
  const QString chosen = dialog.selectedFiles().constFirst();
  return save ? WithDefaultSuffix(chosen, SuffixOfFilter(dialog.selectedNameFilter(), options.defaultSuffix))
              : chosen;
}

QMessageBox::StandardButton QtPlatformServices::ShowMessage(QWidget* owner, const MessageRequest& message) {
  QMessageBox box(message.icon, message.title, message.text, message.buttons, owner);
  box.setTextFormat(Qt::PlainText);  // paths and error texts are never markup
  if (message.defaultButton != QMessageBox::NoButton) box.setDefaultButton(message.defaultButton);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool QtPlatformServices::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace orvandel::ui
