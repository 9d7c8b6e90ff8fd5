// The window as the user drives it: real clicks on the real TForm1 and real history files, with
// the dialogs and messages answered by the test.
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTableWidget>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "DetailsDialog.h"
#include "FormDesign.h"
#include "core/operations/FileIO.h"
#include "core/time/UnixTime.h"
#include "WindowSession.h"

using orvandel::test::Click;
using orvandel::test::ScriptedServices;
using orvandel::test::Session;
using orvandel::ui::FileDialogOptions;
using orvandel::ui::MessageRequest;
namespace fixtures = orvandel::test;

// The macro makes the enum known to Qt's meta-type system, which addColumn and QFETCH use to store
// and fetch a column's values. It has to stand at global scope, so it cannot move into the unnamed
// namespace below.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// Both texts are compared whole, so any change of wording in the window fails the tests that use
// them.
const QString kOverwriteQuestion = QStringLiteral("File exists. Overwrite?");
const QStringList kHistoryFilters = {QStringLiteral("History File (*.dat)"), QStringLiteral("All Files (*)")};

// Read from the clock at each call, so the expected limits, captions and file names move on with
// the calendar.
int CurrentYear() { return QDate::currentDate().year(); }

QString SuccessText(const QString& path) {
  return QStringLiteral("SUCCESS: ") + path + QStringLiteral(" has been created successfully!");
}

// One stamp per date, in the order given. The callers pass rising dates, so the files built from
// them are in time order.
std::vector<std::uint32_t> NoonStamps(std::initializer_list<QDate> dates) {
  std::vector<std::uint32_t> stamps;
  for (const QDate& date : dates) stamps.push_back(fixtures::StampAtNoon(date));
  return stamps;
}

// Drags `urls` into the window and drops them at `at`; whether the window took them.
bool Drop(TForm1& form, QPoint at, const QList<QUrl>& urls) {
  // The events keep only a pointer to the data, so it has to outlive both of them.
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // Starts as refused, so an accepted state after sendEvent can only have come from the window's
  // own handling.
  enter.setAccepted(false);
  QApplication::sendEvent(&form, &enter);
  // As in a real drag, a target that refuses the enter never gets a drop, and the result is a
  // refusal.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  drop.setAccepted(false);
  QApplication::sendEvent(&form, &drop);
  return drop.isAccepted();
}

}  // namespace

// Each private slot is a test of its own, and a slot ending in _data fills the table whose rows
// the slot of the same name runs through. A test builds its own window, so no choice carries over.
// Answers for dialogs and messages are queued before the click that needs them, because the click
// returns only after the window is done. Afterwards the test reads what the window asked for from
// the logs in `desktop`, which keep the order of the requests.
class TestMainWindow : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once, before the first test. LocalEpoch is shared by the whole process and
  // no test sets it again, so the value holds for the entire run.
  void initTestCase() {
    // Record times must not depend on the machine's zone: one hour east of Greenwich.
    orvandel::LocalEpoch = orvandel::LocalEpochForBias(-60);
  }

  void startsWithBothCommandsDisabled() {
    Session session;
    TForm1& form = session.form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Orvandel for WS-2300/WS-3600"));
    QCOMPARE(form.Label2->text(), QString());
    QCOMPARE(form.Label4->text(), QString());
    QVERIFY(!form.Button3->isEnabled());
    QVERIFY(!form.Button4->isEnabled());
    QCOMPARE(form.SpinEdit1->minimum(), 2000);
    QCOMPARE(form.SpinEdit1->maximum(), CurrentYear());
    QCOMPARE(form.SpinEdit1->value(), CurrentYear());
    QCOMPARE(form.SpinEdit1->singleStep(), 1);
    // A disabled button must swallow the click. Had either handler run, its save dialog would
    // stand in the log.
    Click(form.Button3);
    Click(form.Button4);
    QVERIFY(session.desktop.fileDialogs.empty());
  }

  // The rows come from the design table itself, so a control added there is tested without a
  // change here.
  void showsTheDesign_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");  // width -1: the label fits its text
    QTest::addColumn<QString>("caption");
    for (const orvandel::ui::ControlDesign& design : orvandel::ui::FormDesign()) {
      using orvandel::ui::Designed;
      const orvandel::ui::Box& place = design.place;
      const bool fitsItsText =
          design.control == Designed::Label2 || design.control == Designed::Label4 || design.control == Designed::Label7;
      // The spin box shows its value, not a caption from the design, so its expected text is the
      // year it starts at.
      const QString caption = design.control == Designed::SpinEdit1
                                  ? QString::number(CurrentYear())
                                  : QString::fromUtf8(design.caption.data(), static_cast<qsizetype>(design.caption.size()));
      const QString name = QString::fromUtf8(design.name.data(), static_cast<qsizetype>(design.name.size()));
      // QRect gives a width of -1 back unchanged: with left 10 the right edge becomes 10 - 1 - 1 =
      // 8, and width() is 8 - 10 + 1 = -1. Position and height stay usable, so one column serves
      // both sorts of control.
      QTest::newRow(qPrintable(name)) << name
                                      << QRect(place.left, place.top, fitsItsText ? -1 : place.width, place.height)
                                      << caption;
    }
  }

  void showsTheDesign() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    ScriptedServices desktop;
    TForm1 form(desktop);  // as created, before any window manager had a say
    // Pixel positions hold only with the designed font. With another one the test is skipped,
    // unless ORVANDEL_EXPECT_DESIGNED_FACE is set to a non-empty value: then the wrong font is a
    // failure, so a machine meant to have it cannot skip unnoticed.
    if (!fixtures::DesignedFaceInUse(form)) {
      QVERIFY2(qEnvironmentVariableIsEmpty("ORVANDEL_EXPECT_DESIGNED_FACE"),
               qPrintable("the window's font resolved to " + QFontInfo(form.font()).family()));
      QSKIP("another face: the controls make room for it instead (TestWindowLayout)");
    }
    // findChild looks only below the form, so the row for the form itself has to be told apart by
    // name.
    QWidget* widget = name == form.objectName() ? &form : form.findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(widget->pos(), geometry.topLeft());
    QCOMPARE(widget->height(), geometry.height());
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      QCOMPARE(label->text(), caption);
      // A label that fits its text must be exactly as wide as the caption. The others keep their
      // designed width, and the check below makes sure the caption still goes into it.
      const int fitted = label->fontMetrics().horizontalAdvance(caption);
      QCOMPARE(widget->width(), geometry.width() < 0 ? fitted : geometry.width());
      QVERIFY2(fitted <= widget->width(), "the caption is cut off");
    } else {
      QCOMPARE(widget->width(), geometry.width());
    }
    // Each of these casts gives null for the other kinds of control, so a row checks only the text
    // its own kind has.
    if (auto* button = qobject_cast<QPushButton*>(widget)) QCOMPARE(button->text(), caption);
    if (auto* spin = qobject_cast<QSpinBox*>(widget)) QCOMPARE(spin->text(), caption);
    if (widget == &form) QCOMPARE(form.windowTitle(), caption);
  }

  void looksAsDesigned() {
    ScriptedServices desktop;
    TForm1 form(desktop);
    // font() holds the family that was asked for, not the face the system found for it, so this
    // passes on machines without that font too.
    QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form.font().pixelSize(), 13);
    QCOMPARE(form.Button3->font().pixelSize(), 13);
    QCOMPARE(form.Label7->foregroundRole(), QPalette::Link);
    QCOMPARE(form.BitBtn1->iconSize(), QSize(16, 16));
    const QIcon door = form.BitBtn1->icon();
    QVERIFY(!door.isNull());
    // The two states must differ in their pixels, or a disabled button would look like one that
    // can be pressed.
    QVERIFY(door.pixmap(16, QIcon::Normal).toImage() != door.pixmap(16, QIcon::Disabled).toImage());
    // QWIDGETSIZE_MAX is Qt's default and means that no upper limit was set.
    QCOMPARE(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));  // sizeable
    QVERIFY(!form.windowIcon().isNull());  // the program's own, from its SVG
    QVERIFY(form.acceptDrops());

    QStringList tabOrder;
    // The focus chain is a ring through all the window's widgets, so the walk ends when it is back
    // at the form.
    for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
      // The chain also holds widgets that Tab passes by and the inner parts of controls, such as
      // the spin box's editor. Only direct children that take Tab focus themselves count.
      if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->parentWidget() == &form) {
        tabOrder << w->objectName();
      }
    }
    QCOMPARE(tabOrder,
             QStringList({"Button1", "Button2", "Button3", "Button4", "BitBtn1", "SpinEdit1", "Label7"}));

    const QStringList dialogs = {"OpenDialog1", "OpenDialog2", "SaveDialog1"};
    for (const QString& name : dialogs)
      QVERIFY2(form.findChild<orvandel::ui::FileDialog*>(name), qPrintable(name));
  }

  // Extracting reads source 1 alone, while concatenating needs both. Source 2 by itself therefore
  // enables nothing.
  void sourceChoicesEnableTheCommands_data() {
    QTest::addColumn<bool>("chooseSource1");
    QTest::addColumn<bool>("chooseSource2");
    QTest::addColumn<bool>("concatenateEnabled");
    QTest::addColumn<bool>("extractEnabled");
    QTest::newRow("only source 2") << false << true << false << false;
    QTest::newRow("only source 1") << true << false << false << true;
    QTest::newRow("both") << true << true << true << true;
  }

  void sourceChoicesEnableTheCommands() {
    QFETCH(bool, chooseSource1);
    QFETCH(bool, chooseSource2);
    QFETCH(bool, concatenateEnabled);
    QFETCH(bool, extractEnabled);
    Session session;
    const QString source1 = session.MakeFile("one.dat", fixtures::Records36File({1}));
    const QString source2 = session.MakeFile("two.dat", fixtures::Records36File({2}));
    // Source 2 goes first, so the row with both sources also shows that the order of choosing does
    // not matter.
    if (chooseSource2) session.ChooseSource2(source2);
    if (chooseSource1) session.ChooseSource1(source1);
    QCOMPARE(session.form.Label2->text(), chooseSource1 ? source1 : QString());
    QCOMPARE(session.form.Label4->text(), chooseSource2 ? source2 : QString());
    QCOMPARE(session.form.Button3->isEnabled(), concatenateEnabled);
    QCOMPARE(session.form.Button4->isEnabled(), extractEnabled);
  }

  void openDialogsOfferHistoryFilesAndRememberTheChoice() {
    Session session;
    const QString source = session.MakeFile("history.dat", fixtures::Records36File({1}));
    session.ChooseSource1(source);
    session.desktop.fileAnswers.push_back(QString());  // the second time the user cancels
    Click(session.form.Button1);
    Click(session.form.Button2);

    // The log holds the dialog that ChooseSource1 opened, then the cancelled one from Button1,
    // then the one from Button2.
    const std::vector<FileDialogOptions>& dialogs = session.desktop.fileDialogs;
    QCOMPARE(dialogs.size(), 3u);
    for (const FileDialogOptions& dialog : dialogs) {
      QCOMPARE(dialog.mode, FileDialogOptions::Mode::OpenExisting);
      QCOMPARE(dialog.nameFilters, kHistoryFilters);
      QCOMPARE(dialog.defaultSuffix, QStringLiteral("dat"));
    }
    QCOMPARE(dialogs[0].fileName, QString());
    QCOMPARE(dialogs[1].fileName, source);          // OpenDialog1 again: starts at its last choice
    QCOMPARE(dialogs[2].fileName, QString());       // OpenDialog2 has its own memory
    QCOMPARE(session.form.Label2->text(), source);  // a cancel changes nothing
    QVERIFY(session.form.Button4->isEnabled());
  }

  // Only what follows the last dot of the file's own name is cut off. A search through the whole
  // path would find the dot of "station.d" and cut inside the folder's name.
  void proposesOutputNames_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("sourceName");
    QTest::addColumn<QString>("baseName");
    QTest::newRow("extension") << ""
                               << "history.dat"
                               << "history";
    QTest::newRow("no extension") << ""
                                  << "history"
                                  << "history";
    QTest::newRow("two dots") << ""
                              << "my.history.dat"
                              << "my.history";
    QTest::newRow("dot only in the folder") << "station.d"
                                            << "history"
                                            << "history";
  }

  void proposesOutputNames() {
    QFETCH(QString, folder);
    QFETCH(QString, sourceName);
    QFETCH(QString, baseName);
    Session session;
    // The row's folder has to exist before the source can be written into it. For rows without
    // one, "." stands for the session's folder, which is there already.
    QVERIFY(QDir(session.folder.path()).mkpath(folder.isEmpty() ? "." : folder));
    const QString source = session.MakeFile(QDir(folder).filePath(sourceName), fixtures::Records36File({1}));
    session.ChooseSource1(source);
    session.ChooseSource2(source);
    Click(session.form.Button3);  // both save dialogs are cancelled
    Click(session.form.Button4);

    // Entries 0 and 1 are the open dialogs of the two choices, so the save dialogs are 2 and 3.
    const std::vector<FileDialogOptions>& dialogs = session.desktop.fileDialogs;
    QCOMPARE(dialogs.size(), 4u);
    // For "my.history.dat" the proposals are "my.historyGesamt.dat" and "my.history" with the year
    // and ".dat". The year is the current one, because the year field starts there and is not
    // touched.
    QCOMPARE(dialogs[2].fileName, baseName + "Gesamt.dat");
    QCOMPARE(dialogs[3].fileName, baseName + QString::number(CurrentYear()) + ".dat");
    for (const FileDialogOptions& save : {dialogs[2], dialogs[3]}) {
      QCOMPARE(save.mode, FileDialogOptions::Mode::Save);
      QVERIFY(save.nameFilters.isEmpty());
      QCOMPARE(save.defaultSuffix, QStringLiteral("dat"));
    }
    QVERIFY(session.desktop.messages.empty());
    // The listing does not go into subfolders. It finds the source alone, or nothing when the
    // source lies in "station.d", so any output written in spite of the cancel would raise the
    // count.
    QCOMPARE(QDir(session.folder.path()).entryList(QDir::Files).size(), folder.isEmpty() ? 1 : 0);
  }

  void concatenatesIntoANewFile() {
    Session session;
    const QDate day(2021, 3, 1);
    const QString source1 =
        session.MakeFile("a.dat", fixtures::Records36File(NoonStamps({day, day.addDays(1)})));
    const QString source2 =
        session.MakeFile("b.dat", fixtures::Records36File(NoonStamps({day.addDays(1), day.addDays(2)})));
    const QString output = session.Path("joined.dat");
    session.ChooseSource1(source1);
    session.ChooseSource2(source2);
    // Queued only after both sources are chosen, because choosing opens file dialogs as well and
    // answers are used up in order.
    session.desktop.fileAnswers.push_back(output);
    Click(session.form.Button3);

    QCOMPARE(session.desktop.messages.size(), 1u);  // no overwrite question for a new file
    const MessageRequest& report = session.desktop.messages[0];
    QCOMPARE(report.text, SuccessText(output));
    QCOMPARE(report.icon, QMessageBox::NoIcon);
    QCOMPARE(report.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(report.title, QGuiApplication::applicationDisplayName());
    // Four records go in and the one for day + 1 is in both files, so three stay: 3 * 36 = 108
    // bytes, and one trailer of 28 makes 136. Keeping the double would give 172.
    QCOMPARE(fixtures::ReadFile(output).size(), 3 * 36 + 28);  // the shared minute once
    QCOMPARE(session.form.Label2->text(), source1);            // ready for another run
    QCOMPARE(session.form.Label4->text(), source2);
  }

  void asksBeforeOverwriting_data() {
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Yes") << QMessageBox::Yes;
    QTest::newRow("No") << QMessageBox::No;
    QTest::newRow("Cancel") << QMessageBox::Cancel;
  }

  void asksBeforeOverwriting() {
    QFETCH(QMessageBox::StandardButton, answer);
    Session session;
    // No extraction could produce this text, so comparing the bytes shows whether the file was
    // touched.
    const QByteArray old("kept unless the user says yes");
    const QString output = session.MakeFile("out.dat", old);
    // A record in the year the year field starts at: the extraction is no empty one.
    session.ChooseSource1(session.MakeFile(
        "history.dat", fixtures::Records36File(NoonStamps({QDate(session.form.SpinEdit1->value(), 5, 5)}))));
    session.desktop.fileAnswers.push_back(output);
    session.desktop.messageAnswers.push_back(answer);
    Click(session.form.Button4);

    const std::vector<MessageRequest>& messages = session.desktop.messages;
    QVERIFY(!messages.empty());
    QCOMPARE(messages[0].text, kOverwriteQuestion);
    QCOMPARE(messages[0].title, QStringLiteral("Warning"));
    QCOMPARE(messages[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // No is the default, so a hasty Enter keeps the existing file.
    QCOMPARE(messages[0].defaultButton, QMessageBox::No);
    if (answer == QMessageBox::Yes) {
      QCOMPARE(messages.size(), 2u);
      QCOMPARE(messages[1].text, SuccessText(output));
      QVERIFY(fixtures::ReadFile(output) != old);
    } else {
      // After No or Cancel the question stays the only message: the user is not told about a run
      // that did not take place.
      QCOMPARE(messages.size(), 1u);
      QCOMPARE(fixtures::ReadFile(output), old);
    }
  }

  // A file of 36-byte records with one record has 36 + 28 = 64 bytes. The first row stays below
  // that and the second goes one byte over it. In the last row both sources are of the same kind,
  // so the deleted file is the only reason for a refusal.
  void showsRefusalsUnchanged_data() {
    QTest::addColumn<QByteArray>("source1");
    QTest::addColumn<QByteArray>("source2");  // empty: extract from source 1
    QTest::addColumn<bool>("deleteSource2");
    QTest::addColumn<QString>("text");
    const QByteArray records36 = fixtures::Records36File({1, 2});
    const QByteArray records56 = fixtures::Records56File({40000.5, 40001.5});
    QTest::newRow("extract, 40 bytes")
        << QByteArray(40, '\1') << QByteArray() << false << "No data in source file";
    QTest::newRow("extract, 65 bytes")
        << QByteArray(65, '\0') << QByteArray() << false << "Error: Wrong history.dat file format";
    QTest::newRow("concatenate, kinds differ")
        << records36 << records56 << false << "Source files are not compatible";
    QTest::newRow("concatenate, source 2 gone") << records36 << records36 << true << "Could not Open File #2";
  }

  void showsRefusalsUnchanged() {
    QFETCH(QByteArray, source1);
    QFETCH(QByteArray, source2);
    QFETCH(bool, deleteSource2);
    QFETCH(QString, text);
    Session session;
    session.ChooseSource1(session.MakeFile("one.dat", source1));
    if (!source2.isEmpty()) session.ChooseSource2(session.MakeFile("two.dat", source2));
    // Deleted after it was chosen, so the window still holds the path and the failure shows up
    // only when the file is opened.
    if (deleteSource2) QVERIFY(QFile::remove(session.Path("two.dat")));
    // The name is new in this folder, so no overwrite question comes before the refusal and the
    // message count below stays at one.
    session.desktop.fileAnswers.push_back(session.Path("out.dat"));
    Click(source2.isEmpty() ? session.form.Button4 : session.form.Button3);

    QCOMPARE(session.desktop.messages.size(), 1u);
    const MessageRequest& report = session.desktop.messages[0];
    // The refusal's own words stay the first line; a second may name the file and the reason.
    QCOMPARE(report.text.section('\n', 0, 0), text);
    // section from 1 takes everything after the first line break: the path and the system's own
    // words for a file that is not there.
    if (deleteSource2) QCOMPARE(report.text.section('\n', 1), session.Path("two.dat") + ": No such file or directory");
    // A refusal comes in the same plain message as a success. The critical icon is kept for an
    // operation that threw, as in reportsAFailedOperationAndStaysUsable.
    QCOMPARE(report.icon, QMessageBox::NoIcon);
    QCOMPARE(report.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(report.title, QGuiApplication::applicationDisplayName());
  }

  // An exception from the extraction has to end in a message, as it must not travel through Qt's
  // event loop. The second extraction, in the same window, shows that the failure left nothing
  // behind that blocks further work.
  void reportsAFailedOperationAndStaysUsable() {
    Session session;
    const std::vector<double> brokenTimes = {std::nan(""), 40000.5};
    const QString broken = session.MakeFile("broken.dat", fixtures::Records56File(brokenTimes));
    std::string expected;
    // The extraction is first called directly to learn the error's wording. The window must show
    // the same text, and the test need not repeat it.
    try {
      orvandel::ResultText result;
      orvandel::ExtractHistoryYear(broken.toStdString(), session.Path("probe.dat").toStdString(), 2000,
                                   result);
      QFAIL("a record time of NaN must stop the extraction");
    } catch (const orvandel::TimeError& error) {
      expected = error.what();
    }

    session.ChooseSource1(broken);
    session.desktop.fileAnswers.push_back(session.Path("out.dat"));
    Click(session.form.Button4);  // through the event loop, as a user's click

    QCOMPARE(session.desktop.messages.size(), 1u);
    const MessageRequest& report = session.desktop.messages[0];
    QCOMPARE(report.icon, QMessageBox::Critical);
    QCOMPARE(report.text, QString::fromStdString(expected));
    QCOMPARE(report.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(report.title, QGuiApplication::applicationDisplayName());

    const QDate day(2000, 7, 1);
    const std::vector<double> goodTimes = {fixtures::DateTimeAtNoon(day),
                                           fixtures::DateTimeAtNoon(day.addDays(1))};
    session.ChooseSource1(session.MakeFile("good.dat", fixtures::Records56File(goodTimes)));
    // Both good records lie in 2000, while the field still stands at the current year, which would
    // select neither.
    session.form.SpinEdit1->setValue(2000);
    session.desktop.fileAnswers.push_back(session.Path("year.dat"));
    Click(session.form.Button4);
    QCOMPARE(session.desktop.messages.size(), 2u);
    QCOMPARE(session.desktop.messages[1].text, SuccessText(session.Path("year.dat")));
    // Files of 56-byte records have no trailer, so two records make 112 bytes exactly.
    QCOMPARE(fixtures::ReadFile(session.Path("year.dat")).size(), 2 * 56);
  }

  // A year out of range goes to the nearer limit, and an empty field counts as the lowest year:
  // 2999 becomes the current year, 1999 and nothing at all become 2000.
  void correctsTheYearBeforeExtracting_data() {
    QTest::addColumn<QString>("typed");  // replaces the field's text
    QTest::addColumn<int>("year");
    QTest::newRow("above the current year") << "2999" << CurrentYear();
    QTest::newRow("below 2000") << "1999" << 2000;
    QTest::newRow("no number") << "" << 2000;
    QTest::newRow("in range") << "2010" << 2010;
  }

  void correctsTheYearBeforeExtracting() {
    QFETCH(QString, typed);
    QFETCH(int, year);
    Session session;
    // One record for each year the rows can end at, so every row extracts exactly one and no run
    // is empty.
    const QDate oneRecordEach[] = {QDate(2000, 6, 15), QDate(2010, 6, 15), QDate(CurrentYear(), 1, 15)};
    const QString source = session.MakeFile(
        "history.dat",
        fixtures::Records36File(NoonStamps({oneRecordEach[0], oneRecordEach[1], oneRecordEach[2]})));
    session.ChooseSource1(source);

    session.form.SpinEdit1->setFocus();
    QVERIFY(session.form.SpinEdit1->hasFocus());
    // Select all and delete, so that the typed text replaces the year instead of being added to
    // it.
    QTest::keyClick(session.form.SpinEdit1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(session.form.SpinEdit1, Qt::Key_Backspace);
    QTest::keyClicks(session.form.SpinEdit1, typed);
    QCOMPARE(session.form.SpinEdit1->text(), typed);  // held as typed until the field is left
    const QString output = session.Path("year.dat");
    session.desktop.fileAnswers.push_back(output);
    // The click has to settle the typed text before the year is used. The spin box, the proposed
    // file name and the extracted record must then agree on the same year.
    Click(session.form.Button4);

    QCOMPARE(session.form.SpinEdit1->value(), year);
    QCOMPARE(session.form.SpinEdit1->text(), QString::number(year));
    QCOMPARE(session.desktop.fileDialogs.back().fileName, "history" + QString::number(year) + ".dat");
    QCOMPARE(session.desktop.messages.size(), 1u);
    QCOMPARE(session.desktop.messages[0].text, SuccessText(output));
    QCOMPARE(fixtures::ReadFile(output).size(), 36 + 28);  // the one record of that year
  }

  void opensTheWebAddressOnlyWhenConfirmed_data() {
    QTest::addColumn<QString>("address");  // empty: the window's own
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Yes") << "" << QMessageBox::Yes << true;
    QTest::newRow("No") << "" << QMessageBox::No << false;
    QTest::newRow("Cancel") << "" << QMessageBox::Cancel << false;
    QTest::newRow("plain http") << "http://orvandel.example.org/start" << QMessageBox::Yes << true;
    // For this row and the next the user says Yes and still nothing may open: only web addresses
    // go to the browser, whatever text the label holds.
    QTest::newRow("local file") << "file:///etc/passwd" << QMessageBox::Yes << false;
    QTest::newRow("script") << "javascript:alert(1)" << QMessageBox::Yes << false;
  }

  void opensTheWebAddressOnlyWhenConfirmed() {
    QFETCH(QString, address);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, opens);
    Session session;
    if (!address.isEmpty()) session.form.Label7->setText(address);
    // Read back from the label, because the question must name the very address that would be
    // opened.
    const QString shown = session.form.Label7->text();
    session.desktop.messageAnswers.push_back(answer);
    QTest::mouseClick(session.form.Label7, Qt::LeftButton, {}, QPoint(5, 8));

    // The count is one for the refused addresses too, so they are dropped without a second
    // message.
    QCOMPARE(session.desktop.messages.size(), 1u);
    const MessageRequest& question = session.desktop.messages[0];
    QCOMPARE(question.text, "Wollen Sie die Webseite " + shown + " in ihrem Browser aufrufen?");
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (opens) {
      QCOMPARE(session.desktop.openedUrls.size(), 1u);
      QCOMPARE(session.desktop.openedUrls[0], QUrl(shown));
    } else {
      QVERIFY(session.desktop.openedUrls.empty());
    }
  }

  // By Qt's usual rule a push button answers Space, and Enter only when it is a default or
  // auto-default button, so the behaviour in this window needs a test of its own.
  void enterClicksTheFocusedButton_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
  }

  void enterClicksTheFocusedButton() {
    QFETCH(int, key);
    Session session;
    session.form.Button1->setFocus();
    // Qt marks keys of the numeric keypad with this modifier, so the event looks like the one a
    // real keyboard sends.
    QTest::keyClick(session.form.Button1, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // Exactly one dialog: a key handled by both the button and the window would open two.
    QCOMPARE(session.desktop.fileDialogs.size(), 1u);  // OpenDialog1, and nothing else
    QCOMPARE(session.desktop.fileDialogs[0].mode, FileDialogOptions::Mode::OpenExisting);
  }

  void theWebLinkWorksFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }

  void theWebLinkWorksFromTheKeyboard() {
    QFETCH(int, key);
    Session session;
    session.form.SpinEdit1->setFocus();
    // Label7 follows SpinEdit1 in the tab order that looksAsDesigned checks, so one Tab must reach
    // the link.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), session.form.Label7);
    session.desktop.messageAnswers.push_back(QMessageBox::Yes);
    QTest::keyClick(session.form.Label7, Qt::Key(key));
    QCOMPARE(session.desktop.messages.size(), 1u);
    QCOMPARE(session.desktop.openedUrls.size(), 1u);
  }

  void theWebLinkTakesThePalettesLinkColour() {
    Session session;
    QPalette dark = session.form.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::Link, QColor(120, 200, 255));
    session.form.setPalette(dark);
    const QImage image = session.form.Label7->grab().toImage();
    int linkPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
      // Each comparison adds 0 or 1. Smoothed edges of the letters are mixed with the background
      // and do not match exactly, so the limit of 20 asks only for the solid parts of the strokes.
      for (int x = 0; x < image.width(); ++x) linkPixels += image.pixelColor(x, y) == QColor(120, 200, 255);
    }
    QVERIFY2(linkPixels > 20, "the address is not drawn in the link colour");
  }

  // The line under a chosen source opens its details from the mouse and the keyboard: the report
  // as a table, Close in the user's language, the file's name in the title.
  void aSourcesLinkOpensItsDetails_data() {
    QTest::addColumn<int>("key");  // 0: a click
    QTest::newRow("click") << 0;
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
  }
  void aSourcesLinkOpensItsDetails() {
    QFETCH(int, key);
    Session session;
    session.ChooseSource2(session.MakeFile("history.dat", fixtures::Records36File({100, 400, 700})));
    QStringList seen;
    QTimer look;
    look.setInterval(20);
    // The click below does not return while the modal dialog is open, so this timer does the
    // looking from inside the dialog's own event loop. It tries every 20 ms until the dialog is
    // the active modal window.
    connect(&look, &QTimer::timeout, &look, [&] {
      auto* dialog = qobject_cast<orvandel::ui::DetailsDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // Stopped before anything else, since closing the dialog handles events and another tick
      // could enter this code again.
      look.stop();
      seen << dialog->windowTitle();
      auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("ReportTable"));
      // Without a table the loop is skipped and the checks after the click fail, where a null
      // pointer would have ended the whole run.
      for (int row = 0; table && row < table->rowCount(); ++row)
        seen << table->item(row, 0)->text() + "=" + table->item(row, 1)->text().replace(QLatin1Char('\n'), QLatin1Char(' '));  // as unwrapped
      auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("DetailsButtons"));
      QPushButton* close = buttons ? buttons->button(QDialogButtonBox::Close) : nullptr;
      seen << (close ? QStringLiteral("close") : QString());
      // Every row can be read whole: a long value is wrapped onto lines of its own, and a line
      // wider than a small screen's dialog is reached by scrolling the table sideways.
      for (int row = 0; table && row < table->rowCount(); ++row) {
        const QRect cell = table->visualItemRect(table->item(row, 1));
        // The furthest point that scrolling can show. With a viewport of 300 and a scroll maximum
        // of 120 it is 420, so a line of 330 that starts at 100 ends at 430 and is noted as cut.
        const int reach = table->viewport()->width() + table->horizontalScrollBar()->maximum();
        for (const QString& line : table->item(row, 1)->text().split(QLatin1Char('\n')))
          if (cell.left() + table->fontMetrics().horizontalAdvance(line) > reach) seen << "cut: " + line;
      }
      // The dialog has to be closed in either case, or the click that opened it would never
      // return.
      if (close) Click(close); else dialog->reject();
    });
    look.start();
    if (key == 0) {
      Click(session.form.SourceSummary2);
    } else {
      session.form.SourceSummary2->setFocus();
      QTest::keyClick(session.form.SourceSummary2, Qt::Key(key));
    }
    QVERIFY(!QApplication::activeModalWidget());
    // value(0) gives an empty string when nothing was collected, so the comparison fails without
    // reading past the end of the list.
    QCOMPARE(seen.value(0), QStringLiteral("Details: history.dat"));
    QVERIFY2(seen.contains(QStringLiteral("Kind=Records36 (36-byte records, then a 28-byte trailer)")), qPrintable(seen.join('|')));
    QVERIFY(seen.contains(QStringLiteral("Records=3")));
    // The stamps 100, 400 and 700 lie 300 seconds apart, which is 5 minutes each time.
    QVERIFY(seen.contains(QStringLiteral("Interval=every 5 minutes throughout")));
    QVERIFY(seen.contains(QStringLiteral("close")));
    QVERIFY2(std::none_of(seen.begin(), seen.end(), [](const QString& s) { return s.startsWith("cut: "); }),
             qPrintable(seen.join('|')));
    QVERIFY(session.desktop.messages.empty());
  }

  // The dialog shows the calendar, and its "Save Picture..." button writes it where the user says.
  void theDetailsSavePictureButtonWritesTheCalendar() {
    Session session;
    session.ChooseSource1(session.MakeFile("history.dat", fixtures::Records36File({100, 400, 700})));
    const QString picture = session.Path(QStringLiteral("history.svg"));
    // Queued before the dialog opens, because from the click on the summary until the dialog
    // closes only the timer's code runs.
    session.desktop.fileAnswers.push_back(picture);
    bool pictureShown = false;
    QTimer look;
    look.setInterval(20);
    connect(&look, &QTimer::timeout, &look, [&] {
      auto* dialog = qobject_cast<orvandel::ui::DetailsDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      look.stop();
      pictureShown = dialog->findChild<orvandel::ui::PictureView*>() != nullptr;
      auto* save = dialog->findChild<QPushButton*>(QStringLiteral("SavePictureButton"));
      if (save) Click(save);
      // Reached whether or not the button was found, so the dialog ends and the checks below can
      // report what went wrong.
      dialog->reject();
    });
    look.start();
    Click(session.form.SourceSummary1);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(pictureShown);
    QFile written(picture);
    QVERIFY2(written.open(QIODevice::ReadOnly), "no picture was written");
    const QByteArray text = written.readAll();
    // The root element shows that the file is an SVG, and the source's name shows that the picture
    // belongs to the chosen file.
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.contains("history.dat"));
  }

  // A switch to a dark scheme while the window is open reaches its background too.
  void theBackgroundFollowsALivePaletteChange() {
    Session session;
    const QPalette before = QApplication::palette();
    QPalette dark = before;
    // Button and Window get different colours, so the sampled pixel tells which of the two fills
    // the window's background.
    dark.setColor(QPalette::Button, QColor(40, 40, 44));
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    QCoreApplication::sendPostedEvents();  // the change reaches the widgets as events
    const QColor face = session.form.palette().color(session.form.backgroundRole());
    const QImage image = session.form.grab().toImage();
    // The palette belongs to the whole application. It is put back before the first comparison,
    // because a failed QCOMPARE leaves the function at once and the dark colours would stay for
    // the tests that follow.
    QApplication::setPalette(before);
    QCOMPARE(face, QColor(40, 40, 44));
    QCOMPARE(image.pixelColor(2, 2), QColor(40, 40, 44));  // a corner no control covers
  }

  void saysSoWhenNoBrowserOpens() {
    Session session;
    session.desktop.browserOpens = false;
    session.desktop.messageAnswers.push_back(QMessageBox::Yes);
    QTest::mouseClick(session.form.Label7, Qt::LeftButton, {}, QPoint(5, 8));
    // The question comes first and the warning second. The warning must carry the address, so the
    // user can still open it by hand.
    QCOMPARE(session.desktop.messages.size(), 2u);
    const MessageRequest& report = session.desktop.messages[1];
    QCOMPARE(report.icon, QMessageBox::Warning);
    QVERIFY(report.text.contains(session.form.Label7->text()));
    QCOMPARE(report.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }

  void theLinkQuestionsTitleFollowsTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("title");
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QString::fromUtf8("Bestätigung");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "Confirm";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << "Confirmation";
  }

  void theLinkQuestionsTitleFollowsTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, title);
    // A default-constructed QLocale is a copy of the current default, kept here to be restored.
    const QLocale before;
    // Set before the session is created, so the window is built and used under the row's locale.
    QLocale::setDefault(locale);
    Session session;
    QTest::mouseClick(session.form.Label7, Qt::LeftButton, {}, QPoint(5, 8));
    // Restored before the comparisons, since a failing one would return and leave the row's locale
    // to later tests.
    QLocale::setDefault(before);
    QCOMPARE(session.desktop.messages.size(), 1u);
    QCOMPARE(session.desktop.messages[0].title, title);
  }

  // A drop on a row's caption or button goes to that row and replaces what was chosen there.
  // Anywhere else it fills the first empty row, source 1 before source 2, and with both chosen it
  // is refused.
  void aDroppedFileIsChosenLikeWithTheRowsButton_data() {
    QTest::addColumn<QString>("target");  // a control the drop lands on, or "" for empty space
    QTest::addColumn<bool>("source1Chosen");
    QTest::addColumn<bool>("source2Chosen");
    QTest::addColumn<QString>("filled");  // "Label2", "Label4" or "" (refused)
    QTest::newRow("first row's caption") << "Label1" << false << false << "Label2";
    QTest::newRow("first row's button") << "Button1" << true << true << "Label2";
    QTest::newRow("second row's caption") << "Label3" << false << false << "Label4";
    QTest::newRow("second row's button, replacing") << "Button2" << true << true << "Label4";
    QTest::newRow("elsewhere, both empty") << "Button3" << false << false << "Label2";
    QTest::newRow("elsewhere, source 1 chosen") << "Label6" << true << false << "Label4";
    QTest::newRow("elsewhere, only source 2 chosen") << "" << false << true << "Label2";
    QTest::newRow("elsewhere, both chosen") << "BitBtn1" << true << true << "";
  }

  void aDroppedFileIsChosenLikeWithTheRowsButton() {
    QFETCH(QString, target);
    QFETCH(bool, source1Chosen);
    QFETCH(bool, source2Chosen);
    QFETCH(QString, filled);
    Session session;
    const QString earlier = session.MakeFile("earlier.dat", fixtures::Records36File({1}));
    const QString dropped = session.MakeFile("dropped.dat", fixtures::Records36File({2}));
    if (source1Chosen) session.ChooseSource1(earlier);
    if (source2Chosen) session.ChooseSource2(earlier);
    // geometry() is in the parent's coordinates, which for the form's direct children are the ones
    // Drop expects. The empty spot is 5 pixels in from the lower right corner.
    const QPoint at = target.isEmpty() ? QPoint(session.form.width() - 5, session.form.height() - 5)
                                       : session.form.findChild<QWidget*>(target)->geometry().center();

    const bool accepted = Drop(session.form, at, {QUrl::fromLocalFile(dropped)});
    QCOMPARE(accepted, !filled.isEmpty());
    // Only the filled row shows the dropped file. The other keeps its earlier file or stays empty,
    // so a drop that changed both rows would fail here.
    QCOMPARE(session.form.Label2->text(), filled == "Label2" ? dropped : source1Chosen ? earlier : QString());
    QCOMPARE(session.form.Label4->text(), filled == "Label4" ? dropped : source2Chosen ? earlier : QString());
    const bool source1 = !session.form.Label2->text().isEmpty();
    QCOMPARE(session.form.Button4->isEnabled(), source1);  // UpdateButtons ran
    QCOMPARE(session.form.Button3->isEnabled(), source1 && !session.form.Label4->text().isEmpty());
    if (filled == "Label2") {  // the row's dialog now starts at the dropped file
      Click(session.form.Button1);
      QCOMPARE(session.desktop.fileDialogs.back().fileName, dropped);
    }
  }

  // The folder and the device do exist, so being there is not enough: the drop has to be one
  // ordinary local file.
  void dropsOfAnythingButOneLocalFileAreRefused_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::newRow("a folder") << QList<QUrl>{QUrl::fromLocalFile(QDir::tempPath())};
    QTest::newRow("a missing file") << QList<QUrl>{QUrl::fromLocalFile("/nonexistent/history.dat")};
    QTest::newRow("a web address") << QList<QUrl>{QUrl("https://orvandel.example.org/history.dat")};
    QTest::newRow("two files") << QList<QUrl>{QUrl::fromLocalFile("/etc/hostname"),
                                              QUrl::fromLocalFile("/etc/hosts")};
    QTest::newRow("a device") << QList<QUrl>{QUrl::fromLocalFile("/dev/null")};
  }

  void dropsOfAnythingButOneLocalFileAreRefused() {
    QFETCH(QList<QUrl>, urls);
    Session session;
    // Label1 takes a single file, as the test before shows, so the refusal here comes from the
    // urls and not from the place.
    QVERIFY(!Drop(session.form, session.form.Label1->geometry().center(), urls));
    QCOMPARE(session.form.Label2->text(), QString());
    QVERIFY(session.desktop.messages.empty());  // quietly
  }

  void theWebAddressIsTheProjects() {
    ScriptedServices desktop;
    TForm1 form(desktop);
    const QUrl url(form.Label7->text());
    QCOMPARE(url.scheme(), QStringLiteral("https"));
    // The leading dot asks for a subdomain: the bare domain would not match.
    QVERIFY(url.host().endsWith(QStringLiteral(".example.org")));
  }

  void exitEndsTheProgram() {
    Session session;
    // Run by the event loop once exec() has started, because a request to quit made before that
    // would have no effect.
    QTimer::singleShot(0, session.form.BitBtn1, [&session] { Click(session.form.BitBtn1); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If the button does not end the program, exec() returns 1 after ten seconds and the
    // comparison fails, where the test would otherwise hang.
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!session.form.isVisible());
  }
};

// Supplies main() with the QApplication that widgets need. The moc file is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
