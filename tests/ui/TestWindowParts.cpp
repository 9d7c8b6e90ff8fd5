// The window's building blocks on their own: output names, the year field, the desktop's real
// dialogs and message boxes, and Qt's texts in the user's language.
#include <QAbstractButton>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "BaseName.h"
#include "FileDialog.h"
#include "HistoryFixtures.h"
#include "QtPlatformServices.h"
#include "QtTranslation.h"
#include "YearSpinBox.h"

using orvandel::ui::FileDialogOptions;
using orvandel::ui::MessageRequest;

namespace {

// Runs `look` on the modal dialog as soon as it is shown; `look` must close it.
template <typename Dialog>
void WhenShown(const std::function<void(Dialog&)>& look) {
  QTimer::singleShot(0, [look] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      qWarning("no dialog of the expected kind is shown");
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    look(*dialog);
  });
}

}  // namespace

class TestWindowParts : public QObject {
  Q_OBJECT

 private slots:
  void baseName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("baseName");
    QTest::newRow("folder and extension") << "/home/anna/history.dat"
                                          << "history";
    QTest::newRow("no extension") << "/home/anna/history"
                                  << "history";
    QTest::newRow("two dots") << "/home/anna/my.history.dat"
                              << "my.history";
    QTest::newRow("dot in a folder only") << "/data/ws.2300/history"
                                          << "history";
#ifdef Q_OS_WIN
    QTest::newRow("backslash folders") << "C:\\Daten\\history.dat"
                                       << "history";
    QTest::newRow("drive without folder") << "D:history.dat"
                                          << "history";
#else
    // Ordinary characters of a file name here.
    QTest::newRow("colon in the name") << "/home/anna/Garten:Nord.dat"
                                       << "Garten:Nord";
    QTest::newRow("backslash in the name") << "/home/anna/Haus\\Keller.dat"
                                           << "Haus\\Keller";
    QTest::newRow("name like a Windows path") << "C:\\Daten\\history.dat"
                                              << "C:\\Daten\\history";
#endif
    QTest::newRow("bare name") << "history.dat"
                               << "history";
    QTest::newRow("trailing dot") << "/tmp/history."
                                  << "history";
    QTest::newRow("only an extension") << "/tmp/.dat"
                                       << "";
    QTest::newRow("empty") << ""
                           << "";
  }

  void baseName() {
    QFETCH(QString, path);
    QFETCH(QString, baseName);
    QCOMPARE(orvandel::ui::BaseName(path), baseName);
  }

  void defaultSuffix_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension") << "/tmp/out"
                                  << "/tmp/out.dat";
    QTest::newRow("own extension") << "/tmp/out.bin"
                                   << "/tmp/out.bin";
    QTest::newRow("already .dat") << "/tmp/out.dat"
                                  << "/tmp/out.dat";
    QTest::newRow("dot in the folder only") << "/tmp/a.b/out"
                                            << "/tmp/a.b/out.dat";
  }

  void defaultSuffix() {
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QCOMPARE(orvandel::ui::WithDefaultSuffix(chosen, QStringLiteral("dat")), saved);
  }

  void yearFieldCorrectsWhatWasTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("shownWhileTyping");
    QTest::newRow("in range") << "2010" << 2010 << "2010";
    QTest::newRow("above the maximum") << "2999" << 2024 << "2999";
    QTest::newRow("far above") << "123456789" << 2024 << "123456789";
    QTest::newRow("below the minimum") << "19" << 2000 << "19";
    QTest::newRow("nothing") << "" << 2000 << "";
    QTest::newRow("letters are not taken") << "2a0b1c5" << 2015 << "2015";
  }

  void yearFieldCorrectsWhatWasTyped() {
    QFETCH(QString, typed);
    QFETCH(int, year);
    QFETCH(QString, shownWhileTyping);
    orvandel::ui::YearSpinBox field;
    field.setRange(2000, 2024);
    field.setValue(2020);
    field.show();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), shownWhileTyping);
    field.interpretText();  // what leaving the field does
    QCOMPARE(field.value(), year);
    QCOMPARE(field.text(), QString::number(year));
  }

  void openDialogStartsAtItsLastFile() {
    QTemporaryDir folder;
    const QString source = folder.filePath("history.dat");
    orvandel::test::WriteFile(source, orvandel::test::Records36File({1}));
    orvandel::ui::QtPlatformServices desktop;
    const FileDialogOptions options{
        FileDialogOptions::Mode::OpenExisting, {"History File (*.dat)", "All Files (*)"}, "dat", source, {}};
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
      QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
      QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
      QCOMPARE(dialog.nameFilters(), options.nameFilters);
      QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("History File (*.dat)"));
      QCOMPARE(dialog.defaultSuffix(), QStringLiteral("dat"));
      QCOMPARE(QFileInfo(dialog.directory().path()).canonicalFilePath(),
               QFileInfo(folder.path()).canonicalFilePath());
      QCOMPARE(dialog.selectedFiles().value(0), source);
      QMetaObject::invokeMethod(&dialog, "accept");
    });
    QCOMPARE(desktop.ChooseFile(nullptr, options), std::optional<QString>(source));
  }

  void saveDialogLeavesTheOverwriteQuestionToTheWindow() {
    QTemporaryDir folder;
    const QString existing = folder.filePath("historyGesamt.dat");
    orvandel::test::WriteFile(existing, "old");
    orvandel::ui::QtPlatformServices desktop;
    const FileDialogOptions options{
        FileDialogOptions::Mode::Save, {}, "dat", "historyGesamt.dat", folder.path()};
    WhenShown<QFileDialog>([&](QFileDialog& dialog) {
      QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
      QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
      QCOMPARE(dialog.defaultSuffix(), QStringLiteral("dat"));
      QCOMPARE(QFileInfo(dialog.directory().path()).canonicalFilePath(),
               QFileInfo(folder.path()).canonicalFilePath());
      QCOMPARE(QFileInfo(dialog.selectedFiles().value(0)).fileName(), QStringLiteral("historyGesamt.dat"));
      QMetaObject::invokeMethod(&dialog, "accept");  // an existing file: no question of its own
    });
    QCOMPARE(desktop.ChooseFile(nullptr, options), std::optional<QString>(existing));

    WhenShown<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    QCOMPARE(desktop.ChooseFile(nullptr, options), std::nullopt);
  }

  void messageBoxShowsWhatWasAsked() {
    orvandel::ui::QtPlatformServices desktop;
    const MessageRequest question{QMessageBox::NoIcon, "Warning", "File exists. Overwrite?",
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No};
    WhenShown<QMessageBox>([&](QMessageBox& box) {
      QCOMPARE(box.windowTitle(), question.title);
      QCOMPARE(box.text(), question.text);
      QCOMPARE(box.icon(), QMessageBox::NoIcon);
      QCOMPARE(box.standardButtons(), question.buttons);
      QCOMPARE(box.defaultButton(), box.button(QMessageBox::No));
      box.defaultButton()->click();
    });
    QCOMPARE(desktop.ShowMessage(nullptr, question), QMessageBox::No);

    const MessageRequest error{QMessageBox::Critical, "Orvandel", "<b>/tmp/a&b</b> failed", QMessageBox::Ok,
                               QMessageBox::Ok};
    WhenShown<QMessageBox>([&](QMessageBox& box) {
      QCOMPARE(box.icon(), QMessageBox::Critical);
      QCOMPARE(box.textFormat(), Qt::PlainText);  // paths are shown as they are
      box.button(QMessageBox::Ok)->click();
    });
    QCOMPARE(desktop.ShowMessage(nullptr, error), QMessageBox::Ok);
  }

  void qtTextsFollowTheUsersLanguage() {
    auto buttonTexts = [] {
      QMessageBox box(QMessageBox::Question, "t", "x",
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                         box.button(QMessageBox::Cancel)->text()};
    };
    {
      const auto german = orvandel::ui::InstallQtTranslator(QLocale(QLocale::German, QLocale::Germany));
      QVERIFY2(german, "Qt's German translation is missing (qt6-translations-l10n)");
      QCOMPARE(buttonTexts(), QStringList({"&Ja", "&Nein", "Abbrechen"}));
    }
    QCOMPARE(buttonTexts(), QStringList({"&Yes", "&No", "Cancel"}));  // gone with its translator
  }
};

QTEST_MAIN(TestWindowParts)
#include "TestWindowParts.moc"
