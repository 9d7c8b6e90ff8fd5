// The window's building blocks on their own: output names, the year field, the desktop's real
// dialogs and message boxes, and Qt's texts in the user's language.
#include <QAbstractButton>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ConfirmationTitle.h"
#include "DoorIcon.h"
#include "FileDialog.h"
#include "HistoryFixtures.h"
#include "PicturePainter.h"
#include "ProgramIcon.h"
#include "QtPlatformServices.h"
#include "QtTranslation.h"
#include "YearSpinBox.h"

using orvandel::ui::FileDialogOptions;
using orvandel::ui::MessageRequest;

namespace {

// Runs `look` on the modal dialog as soon as it is shown; `look` must close it.
template <typename Dialog>
void WhenShown(const std::function<void(Dialog&)>& look) {
  // The zero timer fires once an event loop runs, which is the dialog's own loop inside the
  // blocking call. A test therefore calls this before ChooseFile or ShowMessage. `look` is
  // captured by copy because the caller's function object is a temporary that is gone by then; the
  // locals it refers to are still alive, since the test is waiting in the blocking call.
  QTimer::singleShot(0, [look] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      qWarning("no dialog of the expected kind is shown");
      // Closing a modal widget of another kind lets the blocking call return, so the test goes on
      // to its own checks instead of hanging.
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    look(*dialog);
  });
}

// Types any characters, native digits included, as a keyboard of that script would send them.
void TypeText(QWidget& widget, const QString& text) {
  // Each UTF-16 unit goes out as one key event whose text, not its key code, carries the
  // character. That suits the digits used here, which take one unit each; a character outside the
  // basic plane would arrive as two halves.
  for (const QChar c : text) {
    QTest::sendKeyEvent(QTest::Click, &widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace

// A small picture made by hand: a red tile with a blue outline, a green line, a word, a yellow
// triangle and a purple polyline.
orvandel::plot::Picture HandMadePicture() {
  using namespace orvandel::plot;
  // The shapes stand apart so that each sampled point in paintsAPictureAsItsShapesSay meets one
  // shape or bare background. Moving a shape means moving the points that test reads.
  Picture picture;
  picture.width = 120;
  picture.height = 60;
  picture.background = {255, 255, 255};
  // Covers x 10 to 29 and y 10 to 21, so (10, 10) is the outline's corner and (20, 16) lies well
  // inside the fill.
  picture.shapes.push_back(Rectangle{10, 10, 20, 12, {200, 0, 0}, Colour{0, 0, 200}, "2024-01-01"});
  picture.shapes.push_back(Line{40, 5, 40, 25, {0, 160, 0}, 2});
  // The anchor is the middle of the baseline: the word spreads to both sides of x 60 and stands on
  // y 50. Its digits have no descenders, which is why the test can ask for no dark pixels below.
  picture.shapes.push_back(Text{60, 50, "2024", 16, {0, 0, 0}, Anchor::Middle, true});
  // The long side runs from (88, 30) to (115, 42). At x 110 it has come down to about y 39.8, so
  // (110, 33) is inside; at x 92 it is at about 31.8, so (92, 40) is outside.
  picture.shapes.push_back(Polygon{{{88, 30}, {115, 30}, {115, 42}}, {250, 200, 0}});
  // Three pixels wide around y 50, it reaches down to 51.5. Its purple has a lightness of 80 and
  // would count as dark, so it must stay clear of the areas searched for the word and of the strip
  // from y 52.
  picture.shapes.push_back(Polyline{{{88, 50}, {100, 50}, {115, 50}}, {120, 0, 160}, 3});
  return picture;
}

// Counts by adding each bool as 0 or 1. QRect's right() and bottom() are the last pixels inside
// the area, hence the inclusive loops; the area must lie within the image.
int PixelsOf(const QImage& image, const QRect& area, const std::function<bool(QColor)>& kind) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += kind(image.pixelColor(x, y));
  return count;
}

class TestWindowParts : public QObject {
  Q_OBJECT

 private slots:
  // What the layout puts in a picture is what the window shows: tiles where they are, outlines
  // inside them, lines, and text around its anchor; the rest is background.
  void paintsAPictureAsItsShapesSay_data() {
    QTest::addColumn<qreal>("scale");
    QTest::newRow("96 DPI") << qreal(1);
    QTest::newRow("192 DPI") << qreal(2);
  }
  void paintsAPictureAsItsShapesSay() {
    QFETCH(qreal, scale);
    const QImage image = orvandel::ui::RenderPicture(HandMadePicture(), scale);
    // Turns picture coordinates into image pixels, so the same points serve both scales: at 192
    // DPI the point (20, 16) reads pixel (40, 32).
    const auto at = [&](int x, int y) { return image.pixelColor(qRound(x * scale), qRound(y * scale)); };
    QCOMPARE(image.size(), QSize(qRound(120 * scale), qRound(60 * scale)));
    QCOMPARE(at(20, 16), QColor(200, 0, 0));   // the tile
    QCOMPARE(at(10, 10), QColor(0, 0, 200));   // its outline, inside its bounds
    QCOMPARE(at(9, 9), QColor(255, 255, 255)); // and nothing outside
    QCOMPARE(at(40, 15), QColor(0, 160, 0));   // the line
    QCOMPARE(at(100, 10), QColor(255, 255, 255));
    QCOMPARE(at(110, 33), QColor(250, 200, 0));   // inside the triangle
    QCOMPARE(at(92, 40), QColor(255, 255, 255));  // past its long side
    QCOMPARE(at(100, 50), QColor(120, 0, 160));   // the polyline
    // The word: dark pixels around its middle anchor, on both sides of it, above the baseline.
    const auto dark = [](QColor c) { return c.lightness() < 100; };
    // The two areas meet at the anchor, x 40 to 59 and 60 to 79 at 96 DPI, and end at y 49, just
    // above the baseline. A word drawn from its start or end instead of its middle would leave one
    // of them without dark pixels.
    const QRect left(qRound(40 * scale), qRound(35 * scale), qRound(20 * scale), qRound(15 * scale));
    const QRect right(qRound(60 * scale), qRound(35 * scale), qRound(20 * scale), qRound(15 * scale));
    QVERIFY(PixelsOf(image, left, dark) > 10);
    QVERIFY(PixelsOf(image, right, dark) > 10);
    QCOMPARE(PixelsOf(image, QRect(0, qRound(52 * scale), image.width(), qRound(8 * scale) - 1), dark), 0);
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
    // A search for the last dot in the whole path would find the folder's and add nothing; only
    // the file name counts.
    QTest::newRow("dot in the folder only") << "/tmp/a.b/out"
                                            << "/tmp/a.b/out.dat";
  }

  void defaultSuffix() {
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QCOMPARE(orvandel::ui::WithDefaultSuffix(chosen, QStringLiteral("dat")), saved);
  }

  // A save dialog offering several kinds adds the extension of the kind chosen in it.
  void theSuffixFollowsTheChosenKind_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("one extension") << "PNG Picture (*.png)"
                                   << "png";
    QTest::newRow("another") << "SVG Picture (*.svg)"
                             << "svg";
    // A bare star names no extension, so the fallback passed in is used.
    QTest::newRow("every file") << "All Files (*)"
                                << "dat";
    // Two patterns leave the kind open, so this too gets the fallback rather than the first
    // extension listed.
    QTest::newRow("several patterns") << "Pictures (*.png *.svg)"
                                      << "dat";
  }

  void theSuffixFollowsTheChosenKind() {
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QCOMPARE(orvandel::ui::SuffixOfFilter(filter, QStringLiteral("dat")), suffix);
  }

  void yearFieldCorrectsWhatWasTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("shownWhileTyping");
    QTest::newRow("in range") << "2010" << 2010 << "2010";
    // The field holds the text as typed and brings it into range only when it is interpreted, here
    // from 2999 down to 2024.
    QTest::newRow("above the maximum") << "2999" << 2024 << "2999";
    QTest::newRow("far above") << "123456789" << 2024 << "123456789";
    QTest::newRow("below the minimum") << "19" << 2000 << "19";
    // An emptied field becomes the minimum; it does not return to the 2020 it held before.
    QTest::newRow("nothing") << "" << 2000 << "";
    QTest::newRow("letters are not taken") << "2a0b1c5" << 2015 << "2015";
  }

  void yearFieldCorrectsWhatWasTyped() {
    QFETCH(QString, typed);
    QFETCH(int, year);
    QFETCH(QString, shownWhileTyping);
    orvandel::ui::YearSpinBox field;
    field.setRange(2000, 2024);
    // 2020 is the result of no row, so a field that ignored the typing would fail in each of them.
    field.setValue(2020);
    field.show();
    // Select all and delete, so that what is typed replaces 2020 instead of being added to it.
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), shownWhileTyping);
    field.interpretText();  // what leaving the field does
    QCOMPARE(field.value(), year);
    QCOMPARE(field.text(), QString::number(year));
  }

  void yearFieldReadsTheDigitsItShows_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("ar_EG") << QLocale("ar_EG");
    QTest::newRow("fa_IR") << QLocale("fa_IR");
    QTest::newRow("de_DE") << QLocale("de_DE");
    QTest::newRow("en_US") << QLocale("en_US");
  }

  void yearFieldReadsTheDigitsItShows() {
    QFETCH(QLocale, locale);
    orvandel::ui::YearSpinBox field;
    field.setLocale(locale);
    field.setRange(2000, 2024);
    field.setValue(2020);
    field.show();
    // QLocale puts a group separator in the number where the locale has one, such as 2,020 in
    // English; a year is shown without it.
    QCOMPARE(field.text(), locale.toString(2020).remove(locale.groupSeparator()));
    // One year in range, one above and one below: they end as 2015, 2024 and 2000.
    for (const int typed : {2015, 2999, 1999}) {
      QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(&field, Qt::Key_Backspace);
      // Typed in the locale's own digits, so the field must read the script it displays.
      TypeText(field, locale.toString(typed).remove(locale.groupSeparator()));
      field.interpretText();
      QCOMPARE(field.value(), std::clamp(typed, 2000, 2024));
      QCOMPARE(field.text(), locale.toString(field.value()).remove(locale.groupSeparator()));
    }
  }

  void readDigits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");  // -1: not a number
    QTest::newRow("ASCII") << "2015" << 2015;
    QTest::newRow("Arabic-Indic") << QString::fromUtf8("٢٠١٥") << 2015;
    QTest::newRow("Persian") << QString::fromUtf8("۲۰۱۵") << 2015;
    QTest::newRow("Devanagari") << QString::fromUtf8("२०१५") << 2015;
    QTest::newRow("spaces around") << " 2015 " << 2015;
    QTest::newRow("a sign") << "-2015" << -1;
    QTest::newRow("a letter") << "20a5" << -1;
    // Unicode gives superscripts a digit value, but they are not decimal digits, so reading by
    // digit value alone would wrongly accept them.
    QTest::newRow("superscript digits") << QString::fromUtf8("²⁰") << -1;
    // Larger than the int maximum of 2147483647, so the result is no number rather than a wrapped
    // one.
    QTest::newRow("too long for int") << "12345678901" << -1;
    QTest::newRow("empty") << "" << -1;
  }

  void readDigits() {
    QFETCH(QString, text);
    QFETCH(int, value);
    // An empty result is mapped to -1 so that one int column can hold both outcomes; no accepted
    // text can give -1, because a sign is refused.
    QCOMPARE(orvandel::ui::ReadDigits(text).value_or(-1), value);
  }

  void doorStaysSharpWhenScaled_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
  }

  void doorStaysSharpWhenScaled() {
    QFETCH(qreal, ratio);
    const QIcon door = orvandel::ui::DoorIcon();
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
      const QPixmap pixmap = door.pixmap(QSize(16, 16), ratio, mode);
      // At a ratio of 1.5 this asks for 24 by 24 pixels, at 3 for 48 by 48.
      QCOMPARE(pixmap.size(), QSize(16, 16) * ratio);  // drawn for the screen's pixels, not stretched
      QCOMPARE(pixmap.devicePixelRatio(), ratio);
      // Stretching a 16-pixel picture blends neighbouring colours; drawn anew, only the door's own
      // few colours (and the transparent surround) appear.
      QSet<QRgb> colours;
      const QImage image = pixmap.toImage();
      for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
      }
      QVERIFY2(colours.size() <= 5, qPrintable(QString::number(colours.size()) + " colours"));
    }
  }

  void windowIconIsTheProgramsSvg() {
    const QIcon icon = orvandel::ui::ProgramIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    QVERIFY(icon.availableSizes().contains(QSize(256, 256)));
    QSvgRenderer svg(QStringLiteral(ORVANDEL_ICON_PATH));
    QVERIFY(svg.isValid());
    QImage expected(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the SVG does not have to paint each pixel, so the
    // surround must be cleared before the exact comparison.
    expected.fill(Qt::transparent);
    QPainter painter(&expected);
    svg.render(&painter);
    // Ends painting before the image is read.
    painter.end();
    // Ratio 1.0 keeps 48 logical pixels equal to 48 image pixels. Both sides need the same format,
    // so that the comparison is of like pixels.
    QCOMPARE(icon.pixmap(QSize(48, 48), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected);
  }

  void confirmationTitleForEveryLanguageQtSpeaks() {
    const QDir translations(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QStringList files = translations.entryList({"qtbase_*.qm"});
    QVERIFY2(!files.isEmpty(), "Qt's translations are missing (qt6-translations-l10n)");
    for (const QString& file : files) {
      const QLocale locale(file.mid(7).chopped(3));  // qtbase_pt_BR.qm: pt_BR
      const QString title = orvandel::ui::ConfirmationTitle(locale);
      // The list comes from the installed Qt, so a translation added by a newer Qt fails here
      // until ConfirmationTitle has a word for that language. English alone may keep the fallback.
      QVERIFY2(locale.language() == QLocale::English || title != QStringLiteral("Confirm"), qPrintable(file));
    }
    QCOMPARE(orvandel::ui::ConfirmationTitle(QLocale("de_AT")), QString::fromUtf8("Bestätigung"));
    // Chinese needs more than the language: Taiwan gets the traditional characters and mainland
    // China the simplified ones.
    QCOMPARE(orvandel::ui::ConfirmationTitle(QLocale("zh_TW")), QString::fromUtf8("確認"));
    QCOMPARE(orvandel::ui::ConfirmationTitle(QLocale("zh_CN")), QString::fromUtf8("确认"));
    QCOMPARE(orvandel::ui::ConfirmationTitle(QLocale("sw_KE")), QStringLiteral("Confirm"));  // no Qt texts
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
      // Canonical paths are compared because the temporary folder may be reached through a
      // symbolic link.
      QCOMPARE(QFileInfo(dialog.directory().path()).canonicalFilePath(),
               QFileInfo(folder.path()).canonicalFilePath());
      QCOMPARE(dialog.selectedFiles().value(0), source);
      // QFileDialog declares accept() protected, so the slot is invoked by name.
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

    // The timer is single-shot, so the second dialog needs its own call. Cancelling gives an empty
    // optional, distinct from any path.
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
      // Clicking whichever button is the default ties the returned No to the requested default.
      box.defaultButton()->click();
    });
    QCOMPARE(desktop.ShowMessage(nullptr, question), QMessageBox::No);

    // The text holds a tag and an ampersand, which automatic format detection could take for rich
    // text and show as a bold path.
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
      // A new box is built on each call, because the standard buttons get their texts when they
      // are created.
      QMessageBox box(QMessageBox::Question, "t", "x",
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                         box.button(QMessageBox::Cancel)->text()};
    };
    {
      // The translation lasts as long as this object, so the inner block's end removes it and the
      // last check sees the English source texts again.
      const auto german = orvandel::ui::InstallQtTranslator(QLocale(QLocale::German, QLocale::Germany));
      QVERIFY2(german, "Qt's German translation is missing (qt6-translations-l10n)");
      QCOMPARE(buttonTexts(), QStringList({"&Ja", "&Nein", "Abbrechen"}));
    }
    QCOMPARE(buttonTexts(), QStringList({"&Yes", "&No", "Cancel"}));  // gone with its translator
  }
};

QTEST_MAIN(TestWindowParts)
#include "TestWindowParts.moc"
