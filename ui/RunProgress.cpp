#include "RunProgress.h"

namespace orvandel::ui {
namespace {

constexpr int kPermille = 1000;

}  // namespace

RunProgress::RunProgress(QWidget& window, BackgroundRun& run, const QString& text)
    : hold_(window), dialog_(&window) {  // made this way, it has Qt's own translated Cancel button
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  dialog_.setObjectName(QStringLiteral("RunProgress"));
  dialog_.setLabelText(text);
  dialog_.setRange(0, kPermille);
  dialog_.setWindowTitle(QGuiApplication::applicationDisplayName());
  // Modal in effect (the window takes no input meanwhile), but not to the window system, so that a
  // close of the window still reaches it and can ask whether to cancel.
  dialog_.setWindowModality(Qt::NonModal);
  dialog_.setAutoReset(false);  // the last part, making the file durable, can still be cancelled
  dialog_.setAutoClose(false);
  dialog_.setMinimumDuration(static_cast<int>(kDialogDelay.count()));
  dialog_.setValue(0);  // starts the delay
  QObject::connect(&run, &BackgroundRun::progressed, &dialog_, &QProgressDialog::setValue);
  QObject::connect(&dialog_, &QProgressDialog::canceled, &run, &BackgroundRun::Cancel);
}

RunProgress::~RunProgress() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace orvandel::ui
