// The details dialog's buttons as the user drives them: the dialog opened from the source's link,
// each button clicked, the dialogs and questions answered by the test, real files written. Run in
// every font and scale the window's tests use.
#include <QDialogButtonBox>
#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <ctime>
#include <functional>

#include "DetailsDialog.h"
#include "DetailsSteps.h"
#include "QtTranslation.h"
#include "ReadGate.h"
#include "core/report/HistoryReport.h"
#include "core/time/UnixTime.h"
#include "WindowSession.h"

using orvandel::test::Click;
using orvandel::test::Session;
namespace fixtures = orvandel::test;

namespace {

// Out of order and a doubled minute, with a trailer that holds no real counts: every button shows.
QByteArray DamagedFile() { return fixtures::Records36File({400, 100, 100, 700}); }

// Opens the first source's details and hands the dialog to `act` once it shows; closes it after.
void WithDetails(Session& session, const std::function<void(orvandel::ui::DetailsDialog&)>& act) {
  QTimer look;
  look.setInterval(20);
  QObject::connect(&look, &QTimer::timeout, &look, [&] {
    auto* dialog = qobject_cast<orvandel::ui::DetailsDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    look.stop();
    act(*dialog);
    dialog->reject();
  });
  look.start();
  Click(session.form.SourceSummary1);
}

QPushButton* Button(orvandel::ui::DetailsDialog& dialog, const char* name) {
  return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

// A record at noon on 1 June of every year from 1925 to 2024, two of them swapped: a damaged file
// spanning a century.
QByteArray CenturyFile() {
  std::vector<std::uint32_t> stamps;
  for (int year = 1925; year <= 2024; ++year) stamps.push_back(fixtures::StampAtNoon(QDate(year, 6, 1)));
  std::swap(stamps[10], stamps[11]);
  return fixtures::Records36File(stamps);
}

QProgressDialog* VisibleProgress() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible()) return dialog;
  }
  return nullptr;
}

}  // namespace

class TestDetailsDialog : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { orvandel::LocalEpoch = orvandel::LocalEpochForBias(-60); }

  // The calendar reads without scrolling where the screen has room for it, and takes most of the
  // screen's width and a good part of its height where it has not.
  void showsTheCalendarWholeWhereTheScreenHasRoom() {
    Session session;
    session.ChooseSource1(session.MakeFile(QStringLiteral("history.dat"), DamagedFile()));
    QSize picture, shown, room;
    WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
      auto* view = dialog.findChild<orvandel::ui::PictureView*>();
      auto* scroll = dialog.findChild<QScrollArea*>();
      if (!view || !scroll) return;
      picture = view->size();
      shown = scroll->viewport()->size();
      room = dialog.screen()->availableGeometry().size();
    });
    QVERIFY(picture.isValid());
    const QSize expected = picture.boundedTo(QSize(room.width() * 8 / 10, room.height() * 4 / 10));
    QVERIFY2(shown.width() >= expected.width() && shown.height() >= expected.height(),
             qPrintable(QStringLiteral("%1x%2 of %3x%4 shown")
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(picture.width())
                            .arg(picture.height())));
  }

  // On a German desktop the dialog speaks German, counts grouped as German groups them, and the
  // main window keeps its designed captions; without the translators it is English again.
  void speaksTheDesktopsLanguage() {
    std::vector<std::uint32_t> stamps;
    for (std::uint32_t i = 0; i < 3717; ++i) stamps.push_back(fixtures::StampAtNoon(QDate(2024, 3, 1)) + i * 300);
    const auto texts = [&stamps] {
      Session session;
      session.ChooseSource1(session.MakeFile(QStringLiteral("big.dat"), fixtures::Records36File(stamps)));
      QStringList seen{session.form.Button1->text(), session.form.Button3->text(), session.form.Button4->text(),
                       session.form.Label1->text()};
      WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
        seen << dialog.windowTitle();
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("ReportTable"));
        for (int row = 0; table && row < table->rowCount(); ++row) {
          if (table->item(row, 0)->text() == "Records" || table->item(row, 0)->text() == QString::fromUtf8("Datensätze"))
            seen << table->item(row, 0)->text() + ": " + table->item(row, 1)->text();
        }
        if (QPushButton* save = Button(dialog, "SavePictureButton")) seen << save->text();
        if (auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("DetailsButtons")))
          seen << box->button(QDialogButtonBox::Close)->text();
      });
      return seen;
    };
    const QStringList designed{"Select File #1", "Concatenate Files / Dateien verbinden", "Extract Year / Jahresdatei",
                               "Sourcefile-1 / Quelldatei-1:"};
    {
      const QLocale german(QLocale::German, QLocale::Germany);
      const auto qtTexts = orvandel::ui::InstallQtTranslator(german);
      const auto ownTexts = orvandel::ui::InstallProgramTranslator(german);
      QVERIFY(ownTexts);
      const QStringList inGerman{"Details: big.dat", QString::fromUtf8("Datensätze: 3.717"), "Bild speichern...",
                               QString::fromUtf8("Schließen")};
      QCOMPARE(texts(), designed + inGerman);
    }
    const QStringList english{"Details: big.dat", "Records: 3,717", "Save Picture...", "Close"};
    QCOMPARE(texts(), designed + english);
  }

  // Every button is there, shows its caption whole and lies inside the dialog.
  void showsEveryButtonWhole() {
    Session session;
    session.ChooseSource1(session.MakeFile(QStringLiteral("history.dat"), DamagedFile()));
    QStringList seen;
    WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
      auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("DetailsButtons"));
      QList<QPushButton*> buttons;
      for (const char* name : {"SavePictureButton", "ExportReadingsButton", "RepairButton"})
        buttons << Button(dialog, name);
      buttons << (box ? box->button(QDialogButtonBox::Close) : nullptr);
      for (QPushButton* button : buttons) {
        if (!button) {
          seen << QStringLiteral("missing");
          continue;
        }
        seen << button->text();
        const QRect place(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        if (!button->isVisible() || !dialog.rect().contains(place)) seen << "outside: " + button->text();
        if (button->fontMetrics().horizontalAdvance(button->text()) > button->contentsRect().width())
          seen << "cut: " + button->text();
      }
    });
    QCOMPARE(seen.mid(0, 3), (QStringList{"Save Picture...", "Export Readings...", "Repair..."}));
    QCOMPARE(seen.size(), 4);
  }

  // A century's counts per year: the dialog within the screen's work area, every button on it, and
  // each value of the report whole, the long ones over several lines.
  void aCenturyFitsTheScreenWithEveryValueWhole() {
    Session session;
    const QString path = session.MakeFile(QStringLiteral("century.dat"), CenturyFile());
    session.ChooseSource1(path);
    QRect frame, work;
    QStringList outside, values;
    WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
      frame = dialog.frameGeometry();
      work = dialog.screen()->availableGeometry();
      for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        const QRect place(button->mapTo(&dialog, QPoint(0, 0)), button->size());
        if (!button->isVisible() || !dialog.rect().contains(place)) outside << button->text();
      }
      auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("ReportTable"));
      for (int row = 0; table && row < table->rowCount(); ++row) values << table->item(row, 1)->text();
    });
    QVERIFY2(work.contains(frame), qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(work.width())
                                                  .arg(work.height())));
    QCOMPARE(outside, QStringList());
    orvandel::ReportOptions reading;
    reading.nowUnixSeconds = static_cast<std::int64_t>(std::time(nullptr));
    const auto rows = orvandel::ui::DetailsRows(orvandel::ReadHistoryReport(path.toStdString(), reading));
    QCOMPARE(values.size(), static_cast<qsizetype>(rows.size()));
    bool wrapped = false;
    for (qsizetype row = 0; row < values.size(); ++row) {
      wrapped = wrapped || values[row].contains(QLatin1Char('\n'));
      QCOMPARE(values[row].split(QLatin1Char('\n')).join(QLatin1Char(' ')), QString::fromStdString(rows[row].value));
    }
    QVERIFY(wrapped);
  }

  // Tab goes from the report to the calendar and on to each button, then back to the report: not
  // from cell to cell.
  void tabMovesTableCalendarAndButtons() {
    Session session;
    session.ChooseSource1(session.MakeFile(QStringLiteral("history.dat"), DamagedFile()));
    // A widget by what the user sees of it: a button's caption, else its kind.
    const auto name = [](const QWidget* widget) {
      if (!widget) return QStringLiteral("nothing");
      if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
      return QString::fromLatin1(widget->metaObject()->className());
    };
    QStringList seen, buttons;
    WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
      if (!QTest::qWaitForWindowActive(&dialog)) return;
      // The offscreen platform may hand the activation back to the window late, once the reading's
      // progress has closed: the keys go to the dialog only once it is active for good.
      QTest::qWait(100);
      dialog.activateWindow();
      if (!QTest::qWaitForWindowActive(&dialog)) return;
      auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("ReportTable"));
      auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("DetailsButtons"));
      if (!table || !box) return;
      for (QPushButton* button : dialog.findChildren<QPushButton*>()) buttons << button->text();
      table->setFocus();
      for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << name(QApplication::focusWidget());
      }
    });
    QCOMPARE(buttons.size(), 5);  // Save Picture, Weather, Export Readings, Repair, Close
    QCOMPARE(seen.size(), 7);
    QCOMPARE(seen.first(), QStringLiteral("QScrollArea"));
    QStringList reached = seen.mid(1, 5);
    reached.sort();
    buttons.sort();
    QCOMPARE(reached, buttons);
    QCOMPARE(seen.last(), QStringLiteral("QTableWidget"));
  }

  // Enter closes the dialog from the report; it saves the picture only from that button.
  void enterSavesAPictureOnlyFromItsButton() {
    Session session;
    session.ChooseSource1(session.MakeFile(QStringLiteral("history.dat"), DamagedFile()));
    bool closed = false;
    WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
      if (!QTest::qWaitForWindowActive(&dialog)) return;
      auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("ReportTable"));
      table->setFocus();
      QTest::keyClick(table, Qt::Key_Return);
      closed = !dialog.isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(session.desktop.fileDialogs.size(), 1u);  // the source's alone
    const QString png = session.Path(QStringLiteral("history.png"));
    session.desktop.fileAnswers = {png};
    WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
      if (!QTest::qWaitForWindowActive(&dialog)) return;
      QPushButton* save = Button(dialog, "SavePictureButton");
      save->setFocus();
      QTest::keyClick(save, Qt::Key_Return);
    });
    QCOMPARE(session.desktop.fileDialogs.size(), 2u);
    QVERIFY(QFile::exists(png));
  }

  // A run started from the dialog shows its progress over the dialog, where Cancel is reached;
  // the dialog's buttons are held meanwhile, so a second Export asks nothing.
  void aRunFromTheDialogShowsItsProgressOverItAndHoldsItsButtons() {
    orvandel::test::ReadGate gate;
    orvandel::test::GatedFileSystem files{gate};
    Session session{&files};
    std::vector<std::uint32_t> stamps(40'000);
    for (std::size_t i = 0; i < stamps.size(); ++i) stamps[i] = 3'800'000'000u + 60u * static_cast<std::uint32_t>(i);
    session.ChooseSource1(session.MakeFile(QStringLiteral("history.dat"), fixtures::Records36File(stamps)));
    const QString csv = session.Path(QStringLiteral("history.csv"));
    QWidget* details = nullptr;
    QWidget* progressParent = nullptr;
    std::size_t dialogsBefore = 0, dialogsAfter = 0;
    WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
      details = &dialog;
      QPushButton* exportReadings = Button(dialog, "ExportReadingsButton");
      gate.Hold(0);
      session.desktop.fileAnswers = {csv};
      QTimer::singleShot(0, [&] {
        if (QTest::qWaitFor([&] { return gate.Holding() && VisibleProgress(); }, 5000)) {
          progressParent = VisibleProgress()->parentWidget();
          dialogsBefore = session.desktop.fileDialogs.size();
          Click(exportReadings);
          dialogsAfter = session.desktop.fileDialogs.size();
          Click(VisibleProgress()->findChild<QPushButton*>());
        }
        gate.Release();
      });
      Click(exportReadings);
    });
    QVERIFY(details);
    QCOMPARE(progressParent, details);
    QCOMPARE(dialogsAfter, dialogsBefore);
    QCOMPARE(session.desktop.messages.back().text, QStringLiteral("The operation was cancelled. Nothing was changed."));
    QVERIFY(!QFile::exists(csv));
  }

  // "Save Picture..." offers PNG first and writes the calendar drawn as the dialog shows it; SVG
  // for a name ending in .svg.
  void savePictureWritesPngOrSvg() {
    Session session;
    session.ChooseSource1(session.MakeFile(QStringLiteral("history.dat"), DamagedFile()));
    const QString png = session.Path(QStringLiteral("history.png"));
    const QString svg = session.Path(QStringLiteral("history.svg"));
    session.desktop.fileAnswers = {png, svg};
    QSize shown;
    WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
      if (auto* picture = dialog.findChild<orvandel::ui::PictureView*>()) shown = picture->sizeHint();
      QPushButton* save = Button(dialog, "SavePictureButton");
      if (!save) return;
      Click(save);
      Click(save);
    });
    QCOMPARE(session.desktop.fileDialogs.size(), 3u);  // the source's, then the picture's twice
    QCOMPARE(session.desktop.fileDialogs[1].nameFilters,
             (QStringList{"PNG Picture (*.png)", "SVG Picture (*.svg)"}));
    QCOMPARE(session.desktop.fileDialogs[1].fileName, QStringLiteral("history.png"));
    QImage image;
    QVERIFY2(image.load(png, "PNG"), "no PNG was written");
    QCOMPARE(image.size(), shown);
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
    int coloured = 0;  // the day tiles
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) coloured += image.pixelColor(x, y).saturation() > 60;
    QVERIFY2(coloured > 50, "the calendar's tiles are not in the picture");
    QVERIFY(fixtures::ReadFile(svg).contains("<svg"));
  }

  void exportReadingsWritesCsv() {
    Session session;
    session.ChooseSource1(session.MakeFile(QStringLiteral("history.dat"), DamagedFile()));
    const QString csv = session.Path(QStringLiteral("history.csv"));
    session.desktop.fileAnswers = {csv};
    WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
      if (QPushButton* exportReadings = Button(dialog, "ExportReadingsButton")) Click(exportReadings);
    });
    const QByteArray text = fixtures::ReadFile(csv);
    QVERIFY(text.startsWith("time_utc,"));
    QCOMPARE(text.count('\n'), 5);  // a header and a row per record
    QCOMPARE(session.desktop.messages.size(), 1u);
    QVERIFY(session.desktop.messages[0].text.startsWith(QStringLiteral("SUCCESS: ")));
  }

  // "Repair..." shows the dry run with OK and Cancel, proposes a name beside the source, runs with
  // the window's progress and leaves a file that info finds sound.
  void repairWritesASoundCopy() {
    Session session;
    const QString source = session.MakeFile(QStringLiteral("history.dat"), DamagedFile());
    session.ChooseSource1(source);
    const QString output = session.Path(QStringLiteral("history-repaired.dat"));
    session.desktop.messageAnswers = {QMessageBox::Ok};
    session.desktop.fileAnswers = {output};
    WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
      if (QPushButton* repair = Button(dialog, "RepairButton")) Click(repair);
    });
    QCOMPARE(session.desktop.messages.size(), 2u);
    const orvandel::ui::MessageRequest& confirmation = session.desktop.messages[0];
    QCOMPARE(confirmation.buttons, QMessageBox::StandardButtons(QMessageBox::Ok | QMessageBox::Cancel));
    QVERIFY2(confirmation.text.contains(QStringLiteral("Out of order")), qPrintable(confirmation.text));
    QCOMPARE(session.desktop.fileDialogs.back().fileName, QStringLiteral("history-repaired.dat"));
    QCOMPARE(session.desktop.fileDialogs.back().directory, session.folder.path());
    QVERIFY(session.desktop.messages[1].text.startsWith(QStringLiteral("SUCCESS: ") + output));
    orvandel::ReportOptions reading;
    reading.nowUnixSeconds = 2'000'000'000;
    const orvandel::HistoryReport repaired = orvandel::ReadHistoryReport(output.toStdString(), reading);
    QVERIFY(!repaired.HasProblems());
    QCOMPARE(repaired.recordCount, 3);
    QCOMPARE(fixtures::ReadFile(source), DamagedFile());

    // Cancel at the question: nothing more is asked or written.
    QFile::remove(output);
    session.desktop.messages.clear();
    session.desktop.messageAnswers = {QMessageBox::Cancel};
    const std::size_t dialogs = session.desktop.fileDialogs.size();
    WithDetails(session, [&](orvandel::ui::DetailsDialog& dialog) {
      if (QPushButton* repair = Button(dialog, "RepairButton")) Click(repair);
    });
    QCOMPARE(session.desktop.messages.size(), 1u);
    QCOMPARE(session.desktop.fileDialogs.size(), dialogs);
    QCOMPARE(session.Entries(), QStringList{QStringLiteral("history.dat")});
  }
};

QTEST_MAIN(TestDetailsDialog)
#include "TestDetailsDialog.moc"
