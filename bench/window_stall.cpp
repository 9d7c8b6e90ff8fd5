// window_stall: the longest time the window does not answer while it concatenates two files.
//
//   window_stall [--on-gui-thread] SOURCE1 SOURCE2 OUTPUT
//
// Drives the real window (sources chosen, "Concatenate" clicked, the questions answered Yes) and
// lets a timer on the GUI thread tick every 10 ms throughout. The largest gap between two ticks,
// less the 10 ms period, is the longest stretch in which the window could not paint or take a
// click. --on-gui-thread runs the same operation inside the click instead, as a window without
// a worker thread would, for comparison. Run it under QT_QPA_PLATFORM=offscreen or on a display.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <string>

#include "core/operations/FileIO.h"
#include "PlatformServices.h"
#include "Unit1.h"

namespace {

constexpr int kTickMilliseconds = 10;

// The user's part: the given files in the dialogs, Yes to every question.
class Answers final : public orvandel::ui::PlatformServices {
 public:
  std::deque<QString> files;
  QString lastMessage;

  std::optional<QString> ChooseFile(QWidget*, const orvandel::ui::FileDialogOptions&) override {
    if (files.empty()) return std::nullopt;
    QString file = files.front();
    files.pop_front();
    return file;
  }
  QMessageBox::StandardButton ShowMessage(QWidget*, const orvandel::ui::MessageRequest& message) override {
    lastMessage = message.text;
    return message.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
  }
  bool OpenUrl(const QUrl&) override { return false; }
};

// Ticks on the GUI thread and keeps the largest gap between two ticks.
class StallMeter : public QObject {
 public:
  StallMeter() {
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
      const qint64 now = clock_.nsecsElapsed();
      if (now - last_ > longest_) {
        longest_ = now - last_;
        longestEnd_ = now;
      }
      last_ = now;
      ++ticks_;
    });
  }
  void Start() {
    clock_.start();
    last_ = 0;
    timer_.start(kTickMilliseconds);
  }
  // The stretch from the last tick to now counts too: a run that blocks the thread ends in one.
  void Stop() {
    timer_.stop();
    const qint64 now = clock_.nsecsElapsed();
    if (now - last_ > longest_) {
      longest_ = now - last_;
      longestEnd_ = now;
    }
  }
  double LongestGapMs() const { return static_cast<double>(longest_) / 1e6; }
  double LongestGapEndMs() const { return static_cast<double>(longestEnd_) / 1e6; }
  double ElapsedMs() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
  qint64 Ticks() const { return ticks_; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
  qint64 longestEnd_ = 0;
  qint64 ticks_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList arguments = QApplication::arguments().mid(1);
  const bool onGuiThread = arguments.removeAll(QStringLiteral("--on-gui-thread")) > 0;
  if (arguments.size() != 3) {
    std::fprintf(stderr, "usage: window_stall [--on-gui-thread] SOURCE1 SOURCE2 OUTPUT\n");
    return 2;
  }
  Answers answers;
  answers.files = {arguments[0], arguments[1], arguments[2]};
  TForm1 form(answers);
  form.show();
  form.Button1Click();
  form.Button2Click();

  StallMeter meter;
  QTimer::singleShot(200, [&] {
    meter.Start();
    // Let the meter tick a few times first, so the run starts inside a steady rhythm.
    QTimer::singleShot(50, [&] {
      if (onGuiThread) {
        answers.files.pop_front();
        orvandel::ResultText result;
        orvandel::ConcatenateHistoryFiles(arguments[0].toStdString(), arguments[1].toStdString(),
                                          arguments[2].toStdString(), result);
        answers.lastMessage = QString::fromStdString(result);
      } else {
        form.Button3->click();
      }
      meter.Stop();
      std::printf(
          "mode: %s\nrun and report: %.0f ms\nticks: %lld\nlongest gap between ticks: %.1f ms "
          "(%d ms period)\nlongest stall: %.1f ms, ending %.0f ms after the meter started\nresult: %s\n",
          onGuiThread ? "on the GUI thread" : "worker thread", meter.ElapsedMs(),
          static_cast<long long>(meter.Ticks()), meter.LongestGapMs(), kTickMilliseconds,
          meter.LongestGapMs() - kTickMilliseconds, meter.LongestGapEndMs(), qPrintable(answers.lastMessage));
      QCoreApplication::quit();
    });
  });
  return QApplication::exec();
}
