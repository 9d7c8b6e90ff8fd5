#pragma once
// Everything the window asks of the desktop: file dialogs, message boxes and the browser. The
// window reaches them only through this interface, so tests can answer in the user's place.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

namespace orvandel::ui {

struct FileDialogOptions {
  enum class Mode { OpenExisting, Save };
  Mode mode = Mode::OpenExisting;
  QStringList nameFilters;  // Qt name filters, the first one preselected; empty for none
  QString defaultSuffix;    // added to a chosen name that has no extension
  QString fileName;         // a full path, or a bare name that opens in the dialog's own folder
  QString directory;        // the dialog's own folder: where it was confirmed last, empty at first
};

struct MessageRequest {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;
  // The confirmed full path, or nothing when the user cancels.
  virtual std::optional<QString> ChooseFile(QWidget* owner, const FileDialogOptions& options) = 0;
  // The button the user answered with (the escape button when the box is simply closed).
  virtual QMessageBox::StandardButton ShowMessage(QWidget* owner, const MessageRequest& message) = 0;
  // Whether a browser could be started for the address.
  virtual bool OpenUrl(const QUrl& url) = 0;
};

}  // namespace orvandel::ui
