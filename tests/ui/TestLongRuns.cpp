// The window during long work: the run goes on off the GUI thread, a progress dialog appears
// only once it has lasted a moment, Cancel and closing the window stop it cleanly, and the
// termination signals cancel it and quit. Reads are held at a gate, so "long" takes no time.
#include <signal.h>

#include <QProcess>
#include <QProgressDialog>
#include <QtTest>
#include <csignal>
#include <functional>

#include "ReadGate.h"
#include "RunProgress.h"
#include "TerminationSignals.h"
#include "WindowSession.h"

using orvandel::test::Click;
using orvandel::test::GatedFileSystem;
using orvandel::test::ReadGate;
using orvandel::test::Session;
namespace fixtures = orvandel::test;

namespace {

constexpr int kRecords = 40'000;  // each source spans several blocks of reading
const QString kCancelledText = QStringLiteral("The operation was cancelled. Nothing was changed.");
const QByteArray kOldOutput("the old output, which must survive");

QByteArray BigSource(std::uint32_t firstStamp) {
  std::vector<std::uint32_t> stamps(kRecords);
  for (int i = 0; i < kRecords; ++i) stamps[i] = firstStamp + 60u * static_cast<std::uint32_t>(i);
  return fixtures::Records36File(stamps);
}

// Every progress dialog shown while it lives.
class ShownDialogs : public QObject {
 public:
  ShownDialogs() { qApp->installEventFilter(this); }
  ~ShownDialogs() override { qApp->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QProgressDialog*>(watched)) ++count;
    return false;
  }
};

QProgressDialog* VisibleProgress() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

// A window whose reads wait at a gate, with two big sources chosen and an old output in place.
struct HeldRun {
  ReadGate gate;
  GatedFileSystem files{gate};
  Session session{&files};
  QString output;

  HeldRun() {
    session.ChooseSource1(session.MakeFile("one.dat", BigSource(3'800'000'000u)));
    session.ChooseSource2(session.MakeFile("two.dat", BigSource(3'800'000'030u)));
    output = session.MakeFile("joined.dat", kOldOutput);
  }

  // Concatenates into the existing output (answering Yes to the overwrite question) with every
  // read held after the first `reads`; `during` runs on the GUI thread while the run is held,
  // and must let the gate go.
  void Concatenate(int reads, const std::function<void()>& during) {
    gate.Hold(reads);
    session.desktop.fileAnswers.push_back(output);
    session.desktop.messageAnswers.push_back(QMessageBox::Yes);
    QTimer::singleShot(0, [this, during] {
      if (!QTest::qWaitFor([this] { return gate.Holding(); }, 5000))
        qWarning("the run never reached the gate");
      during();
      gate.Release();
    });
    Click(session.form.Button3);
  }

  QStringList MessageTexts() const {
    QStringList texts;
    for (const auto& message : session.desktop.messages) texts << message.text;
    return texts;
  }

  bool OutputUntouched() const {
    return fixtures::ReadFile(output) == kOldOutput &&
           session.Entries() == QStringList({"joined.dat", "one.dat", "two.dat"});
  }
};

}  // namespace

class TestLongRuns : public QObject {
  Q_OBJECT

 private slots:
  void aQuickRunShowsNoDialog() {
    Session session;
    session.ChooseSource1(session.MakeFile("one.dat", fixtures::Records36File({1, 2})));
    session.ChooseSource2(session.MakeFile("two.dat", fixtures::Records36File({3})));
    session.desktop.fileAnswers.push_back(session.Path("out.dat"));
    ShownDialogs shown;
    Click(session.form.Button3);
    QCOMPARE(session.desktop.messages.size(), 1u);
    QVERIFY(session.desktop.messages[0].text.startsWith("SUCCESS: "));
    QCOMPARE(shown.count, 0);
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  void aLongRunShowsProgressKeepsTheWindowAliveAndHoldsItsInput() {
    HeldRun run;
    bool checked = false;
    ShownDialogs shown;
    QElapsedTimer sinceClick;
    sinceClick.start();
    run.Concatenate(4, [&] {  // both probes and a block of each source
      QVERIFY(run.session.form.IsRunning());
      QVERIFY(QGuiApplication::overrideCursor());
      QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
      // The window paints and answers, but takes no new command.
      const int dialogsBefore = static_cast<int>(run.session.desktop.fileDialogs.size());
      Click(run.session.form.Button1);
      QTest::keyClick(run.session.form.Button4, Qt::Key_Space);
      QCOMPARE(static_cast<int>(run.session.desktop.fileDialogs.size()), dialogsBefore);
      QVERIFY(QTest::qWaitFor([] { return VisibleProgress() != nullptr; }, 3000));
      QVERIFY(sinceClick.elapsed() >= orvandel::ui::RunProgress::kDialogDelay.count());
      QProgressDialog* dialog = VisibleProgress();
      QVERIFY(QTest::qWaitFor([dialog] { return dialog->value() > 0; }, 3000));
      QVERIFY(dialog->value() < dialog->maximum());  // a share, not the whole
      QCOMPARE(dialog->labelText(), "Concatenating...\n" + run.output);  // what runs, and where
      checked = true;
    });
    QVERIFY(checked);
    QCOMPARE(shown.count, 1);
    QCOMPARE(run.MessageTexts(), QStringList({"File exists. Overwrite?", SuccessText(run.output)}));
    QVERIFY(!run.session.form.IsRunning());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!VisibleProgress());
  }

  void cancelLeavesTheOldOutputAndSaysSo() {
    HeldRun run;
    run.Concatenate(0, [] {
      QVERIFY(QTest::qWaitFor([] { return VisibleProgress() != nullptr; }, 3000));
      QPushButton* cancel = VisibleProgress()->findChild<QPushButton*>();
      QVERIFY(cancel);
      Click(cancel);
    });
    QCOMPARE(run.MessageTexts(), QStringList({"File exists. Overwrite?", kCancelledText}));
    QVERIFY(run.OutputUntouched());
    QVERIFY(!VisibleProgress());
  }

  void closingDuringARunAsksWhetherToCancel_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes: cancel and close") << QMessageBox::Yes;
    QTest::newRow("No: go on") << QMessageBox::No;
  }

  void closingDuringARunAsksWhetherToCancel() {
    QFETCH(QMessageBox::StandardButton, answer);
    HeldRun run;
    run.Concatenate(0, [&] {
      run.session.desktop.messageAnswers.push_back(answer);
      run.session.form.close();               // as the title bar's close does
      QVERIFY(run.session.form.isVisible());  // not while the run goes on
    });
    const QStringList texts = run.MessageTexts();
    QVERIFY(texts.size() >= 2);
    QCOMPARE(texts[0], "File exists. Overwrite?");
    QCOMPARE(texts[1], "A file is being written. Cancel it and close the window?");
    if (answer == QMessageBox::Yes) {
      QCOMPARE(texts.size(), 2);  // leaving: no word about the cancelled run
      QVERIFY(run.OutputUntouched());
      QVERIFY(!run.session.form.isVisible());
    } else {
      QCOMPARE(texts.mid(2), QStringList({SuccessText(run.output)}));
      QVERIFY(run.session.form.isVisible());
    }
  }

  void aFileThatAppearsMeanwhileIsKept() {
    ReadGate gate;
    GatedFileSystem files(gate);
    Session session(&files);
    session.ChooseSource1(session.MakeFile("history.dat", BigSource(3'800'000'000u)));
    const QString output = session.Path("year.dat");
    session.desktop.fileAnswers.push_back(output);
    gate.Hold(0);
    QTimer::singleShot(0, [&] {
      QVERIFY(QTest::qWaitFor([&] { return gate.Holding(); }, 5000));
      fixtures::WriteFile(output, "someone else's");
      gate.Release();
    });
    Click(session.form.Button4);  // no file at the path when asked: no question
    QCOMPARE(session.desktop.messages.size(), 1u);
    QCOMPARE(session.desktop.messages[0].icon, QMessageBox::Critical);
    QCOMPARE(session.desktop.messages[0].text, "File exists: " + output);
    QCOMPARE(fixtures::ReadFile(output), QByteArray("someone else's"));
    QCOMPARE(session.Entries(), QStringList({"history.dat", "year.dat"}));
  }

  void terminationSignalsCancelARunAndQuit_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
  }

  void terminationSignalsCancelARunAndQuit() {
    QFETCH(int, signalNumber);
    HeldRun run;
    orvandel::ui::TerminationSignals termination;
    connect(&termination, &orvandel::ui::TerminationSignals::received, &run.session.form,
            &TForm1::TerminationRequested);
    bool delivered = false;  // connected second: once set, the window has had the signal
    connect(&termination, &orvandel::ui::TerminationSignals::received, [&] { delivered = true; });
    QTimer::singleShot(0, [&] {
      run.Concatenate(0, [&] {
        QCOMPARE(std::raise(signalNumber), 0);
        QVERIFY(QTest::qWaitFor([&] { return delivered; }, 5000));
      });
    });
    QCOMPARE(ExecWithWatchdog(), 0);
    QCOMPARE(run.MessageTexts(), QStringList({"File exists. Overwrite?"}));
    QVERIFY(run.OutputUntouched());
  }

  void aQuitOfTheApplicationDuringARunStopsIt() {
    HeldRun run;
    QTimer::singleShot(0, [&] { run.Concatenate(0, [] { QCoreApplication::exit(0); }); });
    QCOMPARE(ExecWithWatchdog(), 0);
    QVERIFY(!run.session.form.IsRunning());
    QVERIFY(run.OutputUntouched());
  }

  void terminationSignalsQuitOutsideARun() {
    Session session;
    orvandel::ui::TerminationSignals termination;
    connect(&termination, &orvandel::ui::TerminationSignals::received, &session.form,
            &TForm1::TerminationRequested);
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    QCOMPARE(ExecWithWatchdog(), 0);
    QVERIFY(session.desktop.messages.empty());
  }

  void theProgramEndsCleanlyOnATerminationSignal_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
  }

  void theProgramEndsCleanlyOnATerminationSignal() {
    QFETCH(int, signalNumber);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ORVANDEL_WINDOW_PATH), {});
    QVERIFY(program.waitForStarted());
    // Ready once the program catches the signal itself (its mask in /proc says so).
    QVERIFY(QTest::qWaitFor([&] { return Catches(program.processId(), signalNumber); }, 10000));
    QCOMPARE(::kill(static_cast<pid_t>(program.processId()), signalNumber), 0);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  }

  void signalsGoBackToTheirHandlersAfterwards() {
    struct sigaction before {};
    sigaction(SIGTERM, nullptr, &before);
    { orvandel::ui::TerminationSignals termination; }
    struct sigaction after {};
    sigaction(SIGTERM, nullptr, &after);
    QVERIFY(after.sa_handler == before.sa_handler);
  }

 private:
  static QString SuccessText(const QString& path) {
    return QStringLiteral("SUCCESS: ") + path + QStringLiteral(" has been created successfully!");
  }

  // Whether the process has a handler of its own for the signal.
  static bool Catches(qint64 pid, int signalNumber) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (!line.startsWith("SigCgt:")) continue;
      const quint64 caught = line.mid(7).trimmed().toULongLong(nullptr, 16);
      return (caught >> (signalNumber - 1)) & 1u;
    }
    return false;
  }

  // The application's loop until something quits it; 1 if nothing does.
  static int ExecWithWatchdog() {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(15000);
    return QCoreApplication::exec();
  }
};

QTEST_MAIN(TestLongRuns)
#include "TestLongRuns.moc"
