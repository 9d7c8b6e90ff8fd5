// The line under each chosen source: kind, record count, first and last day, read from the file
// at each choice, in free space that moves no designed control.
#include <QTemporaryDir>
#include <QtTest>

#include "HistoryFixtures.h"
#include "ScriptedServices.h"
#include "Unit1.h"
#include "core/time/UnixTime.h"
#include "core/words/GroupedNumber.h"
#include "support/FaultyFileSystem.h"

namespace fixtures = orvandel::test;

class TestSourceSummary : public QObject {
  Q_OBJECT

 private:
  orvandel::test::ScriptedServices desktop;
  QTemporaryDir folder;

  static QLabel* Summary(TForm1& form, const char* name) {
    return form.findChild<QLabel*>(QString::fromLatin1(name));
  }

  static void Choose(orvandel::test::ScriptedServices& services, QPushButton* button, const QString& path) {
    services.fileAnswers.push_back(path);
    QTest::mouseClick(button, Qt::LeftButton);
  }

 private slots:
  void initTestCase() { orvandel::LocalEpoch = orvandel::LocalEpochForBias(0); }

  void showsKindCountAndDaysOfEachSource() {
    TForm1 form(desktop);
    QVERIFY(Summary(form, "SourceSummary1"));
    QCOMPARE(Summary(form, "SourceSummary1")->text(), QString());
    QCOMPARE(form.SourceDays1->text(), QString());
    const QString path36 = folder.filePath("a.dat");
    fixtures::WriteFile(path36, fixtures::Records36File({fixtures::StampAtNoon(QDate(2023, 5, 1)),
                                                         fixtures::StampAtNoon(QDate(2023, 6, 2)),
                                                         fixtures::StampAtNoon(QDate(2024, 1, 3))}));
    const QString path56 = folder.filePath("b.dat");
    fixtures::WriteFile(path56, fixtures::Records56File({fixtures::DateTimeAtNoon(QDate(2022, 2, 1)),
                                                         fixtures::DateTimeAtNoon(QDate(2022, 2, 2))}));
    Choose(desktop, form.Button1, path36);
    Choose(desktop, form.Button2, path56);
    // The first row's line says the kind and count; its days stand beside it, above the notes.
    auto* first = qobject_cast<orvandel::ui::SourceSummary*>(Summary(form, "SourceSummary1"));
    QCOMPARE(first->text(), QStringLiteral("36-byte records: 3 – details"));
    QCOMPARE(form.SourceDays1->text(), QStringLiteral("from 2023-05-01 to 2024-01-03"));
    QCOMPARE(Summary(form, "SourceSummary2")->text(),
             QStringLiteral("56-byte records: 2 from 2022-02-01 to 2022-02-02 – details"));
    QTRY_VERIFY(!form.SummariesPending());

    // Read again at the next choice: the file has changed meanwhile.
    fixtures::WriteFile(path36, QByteArray(65, 'x'));
    Choose(desktop, form.Button1, path36);
    QCOMPARE(Summary(form, "SourceSummary1")->text(),
             QStringLiteral("Not a history file / Keine Verlaufsdatei – details"));
    QCOMPARE(form.SourceDays1->text(), QString());
  }

  // Under source 1 a real file's span shows whole, its end date included, with no tooltip needed:
  // first the first and last record as they stand, then, once the pass over the file has ended,
  // the earliest to the latest day and the clusters of a clock that was wrong years away.
  void showsTheWholeSpanOfSource1AfterThePass() {
    TForm1 form(desktop);
    std::vector<std::uint32_t> stamps{fixtures::StampAtNoon(QDate(2025, 3, 17))};
    for (QDate day(2003, 1, 1); day < QDate(2026, 6, 30); day = day.addDays(3)) stamps.push_back(fixtures::StampAtNoon(day));
    stamps.push_back(fixtures::StampAtNoon(QDate(2026, 6, 30)));
    stamps.push_back(fixtures::StampAtNoon(QDate(1924, 5, 24)));
    const QString path = folder.filePath("years.dat");
    fixtures::WriteFile(path, fixtures::Records36File(stamps));
    Choose(desktop, form.Button1, path);
    QCOMPARE(form.SourceDays1->text(), QStringLiteral("from 2025-03-17 to 1924-05-24"));
    const QString span = QStringLiteral("from 1924-05-24 to 2026-06-30, in 2 clusters more than a year apart: 1924-05-24 (1 record), 2003-01-01 to 2026-06-30 (");
    const auto grouped = [](std::size_t count) {
      return QString::fromStdString(orvandel::GroupedNumber(static_cast<std::int64_t>(count)));
    };
    // The stray is no record of the main cluster; the record out of order at the start is.
    const QString whole = span + grouped(stamps.size() - 1) + " records)";
    QTRY_COMPARE(form.SourceDays1->toolTip(), whole);
    QVERIFY(!form.SummariesPending());
    QLabel* days = form.SourceDays1;
    // The end date shows, not cut by "…", and what shows fits the label.
    const QString shown = days->text();
    QVERIFY2(shown.startsWith(QStringLiteral("from 1924-05-24 to 2026-06-30")), qPrintable(shown));
    QVERIFY(days->fontMetrics().horizontalAdvance(shown) <= days->contentsRect().width());
    QVERIFY(days->fontMetrics().height() <= days->height());
    QCOMPARE(Summary(form, "SourceSummary1")->text(),
             "36-byte records: " + grouped(stamps.size()) + " – details");
    // Beside the line, clear of the notes, the path and every designed control.
    QVERIFY(days->geometry().bottom() < form.Label6->y());
    QVERIFY(form.Label2->geometry().right() < days->x());
    for (QWidget* designed : std::initializer_list<QWidget*>{form.Button1, form.Button4, form.SpinEdit1, form.Label5,
                                                             form.Label6, Summary(form, "SourceSummary1")})
      QVERIFY2(!days->geometry().intersects(designed->geometry()), qPrintable(designed->objectName()));
  }

  // The line is read through the file system the window was given, as everything else it reads:
  // a source that cannot be read says why.
  void readsThroughTheWindowsFileSystem() {
    orvandel::NativeFileSystem machine;
    orvandel::testing::FaultyFileSystem files(orvandel::testing::ReadFailsAt(0), machine);
    TForm1 form(desktop, nullptr, &files);
    const QString path = folder.filePath("d.dat");
    fixtures::WriteFile(path, fixtures::Records36File({fixtures::StampAtNoon(QDate(2023, 5, 1))}));
    Choose(desktop, form.Button1, path);
    QVERIFY(files.Struck());
    auto* first = qobject_cast<orvandel::ui::SourceSummary*>(Summary(form, "SourceSummary1"));
    QCOMPARE(first->Summary(), QStringLiteral("Could not read source: Input/output error"));
  }

  // Beside the first row's notes a line has little room: a long summary gives way before the link
  // word, stays clear of the notes and shows whole as a tooltip. The second row's line has the
  // form's width, and there the summary of eight years of records shows whole.
  void fitsItsSpace() {
    TForm1 form(desktop);
    auto* second = qobject_cast<orvandel::ui::SourceSummary*>(Summary(form, "SourceSummary2"));
    QVERIFY(second);
    const QString usual = QStringLiteral("36-byte records: 4,166,666 from 2015-01-01 to 2022-12-31");
    second->ShowSummary(usual);
    QCOMPARE(second->text(), usual + QStringLiteral(" \u2013 details"));
    QVERIFY(second->toolTip().isEmpty());
    QVERIFY(second->fontMetrics().horizontalAdvance(second->text()) <= second->contentsRect().width());
    QVERIFY(second->fontMetrics().height() <= second->height());

    auto* first = qobject_cast<orvandel::ui::SourceSummary*>(Summary(form, "SourceSummary1"));
    const QString long_ = usual + QStringLiteral(", read from /home/keeper/a folder with a long name/history.dat");
    first->ShowSummary(long_);
    QVERIFY(first->text().endsWith(QStringLiteral("\u2026 \u2013 details")));
    QVERIFY(first->fontMetrics().horizontalAdvance(first->text()) <= first->contentsRect().width());
    QVERIFY(first->geometry().right() < form.Label6->x());
    QCOMPARE(first->toolTip(), long_);
    QCOMPARE(first->Summary(), long_);
  }

  // With a file chosen, its line is a link the keyboard reaches right after the row's button.
  void isReachedFromTheKeyboardOnceAFileIsChosen() {
    TForm1 form(desktop);
    QVERIFY(!(Summary(form, "SourceSummary1")->focusPolicy() & Qt::TabFocus));
    const QString path = folder.filePath("c.dat");
    fixtures::WriteFile(path, fixtures::Records36File({fixtures::StampAtNoon(QDate(2023, 5, 1))}));
    Choose(desktop, form.Button1, path);
    QVERIFY(Summary(form, "SourceSummary1")->focusPolicy() & Qt::TabFocus);
    QCOMPARE(form.Button1->nextInFocusChain(), Summary(form, "SourceSummary1"));
  }

  // The lines sit in free space: no designed control is moved or covered.
  void movesNoDesignedControl() {
    TForm1 form(desktop);
    for (const char* name : {"SourceSummary1", "SourceSummary2"}) {
      const QRect line = Summary(form, name)->geometry();
      for (QWidget* designed : std::initializer_list<QWidget*>{
               form.Label1, form.Label3, form.Button1, form.Button2, form.Button3, form.Button4, form.BitBtn1,
               form.SpinEdit1, form.Label5, form.Label6, form.Label7}) {
        QVERIFY2(!line.intersects(designed->geometry()),
                 qPrintable(designed->objectName() + " under " + name));
      }
    }
  }
};

QTEST_MAIN(TestSourceSummary)
#include "TestSourceSummary.moc"
