#include "RunProgress.h"

#include <limits>

namespace orvandel::ui {
namespace {

constexpr int kPermille = 1000;

}  // namespace

QString RunProgressText(const RunDescription& description) {
  const QString action = QString::fromStdString(description.action);
  return description.file.empty() ? action : action + QLatin1Char('\n') + QString::fromStdString(description.file);
}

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
  // Shown by the delay alone: Qt's own guess from early progress could show it for a run that
  // then ends at once.
  dialog_.setMinimumDuration(std::numeric_limits<int>::max());
  delay_.setSingleShot(true);
  delay_.setTimerType(Qt::PreciseTimer);
  delay_.setInterval(kDialogDelay);
  QObject::connect(&delay_, &QTimer::timeout, &dialog_, [this] {
    if (!dialog_.wasCanceled()) dialog_.show();
  });
  delay_.start();
  QObject::connect(&run, &BackgroundRun::progressed, &dialog_, &QProgressDialog::setValue);
  QObject::connect(&dialog_, &QProgressDialog::canceled, &run, &BackgroundRun::Cancel);
}

RunProgress::~RunProgress() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace orvandel::ui
