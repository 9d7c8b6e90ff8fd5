// The window under faces and scales other than the designed ones: every caption shows whole, no
// two controls meet, controls move only as far as a wider caption pushes them, and the window
// grows only by what they need. Run under several font configurations and scale factors.
#include <QFontMetricsF>
#include <QStyleOptionButton>
#include <QtTest>
#include <cmath>

#include "FormDesign.h"
#include "PathLabel.h"
#include "WindowSession.h"

using orvandel::test::ScriptedServices;
using orvandel::test::Session;

namespace {

using orvandel::ui::Designed;
using orvandel::ui::DesignOf;

QRect DesignedRect(Designed control) {
  const orvandel::ui::Box& place = DesignOf(control).place;
  return {place.left, place.top, place.width, place.height};
}

const QSize kDesignedForm = DesignedRect(Designed::Form1).size();
// From the exit button, the lowest and rightmost control.
const int kDesignedRightMargin = kDesignedForm.width() - DesignedRect(Designed::BitBtn1).right() - 1;
const int kDesignedBottomMargin = kDesignedForm.height() - DesignedRect(Designed::BitBtn1).bottom() - 1;
constexpr int kGap = orvandel::ui::kControlGap;

// The controls whose places the design fixes, by name; the web link fits its address.
std::map<QString, QRect> DesignedPlaces() {
  std::map<QString, QRect> places;
  for (const Designed control :
       {Designed::Label1, Designed::Button1, Designed::Label3, Designed::Button2, Designed::Button3, Designed::Button4,
        Designed::BitBtn1, Designed::SpinEdit1, Designed::Label6, Designed::Label5, Designed::Label7}) {
    QRect place = DesignedRect(control);
    if (control == Designed::Label7) place.setWidth(-1);
    places[QString::fromUtf8(DesignOf(control).name.data())] = place;
  }
  return places;
}
const std::map<QString, QRect> kDesign = DesignedPlaces();

int TextWidth(const QWidget& widget, const QString& text) {
  return static_cast<int>(std::ceil(QFontMetricsF(widget.font()).horizontalAdvance(text)));
}

QList<QWidget*> Controls(TForm1& form) {
  return {form.Label1,  form.Label2,  form.Button1,   form.Label3, form.Button2, form.Label4, form.Button3,
          form.Button4, form.BitBtn1, form.SpinEdit1, form.Label6, form.Label5,  form.Label7};
}

// Drawn at its own width and drawn with room to spare, a label's text must look the same: any
// ink past its own width would be text it cuts off.
bool LabelCutsItsText(const QLabel& label) {
  QLabel roomy(label.text());
  roomy.setFont(label.font());
  roomy.setTextFormat(label.textFormat());
  roomy.resize(label.width() + 100, label.height());
  const QImage image = roomy.grab().toImage();
  const int ownWidth = static_cast<int>(std::ceil(label.width() * image.devicePixelRatio()));
  const QRgb background = image.pixel(image.width() - 1, 0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = ownWidth; x < image.width(); ++x) {
      if (image.pixel(x, y) != background) return true;
    }
  }
  return false;
}

// The button's contents area, as its style lays it out, holds the caption and the picture.
bool ButtonCutsItsCaption(const QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  if (button.autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
  const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  int needed = TextWidth(button, button.text());
  if (!button.icon().isNull()) needed += button.iconSize().width() + 4;
  return needed > contents.width() || QFontMetricsF(button.font()).height() > contents.height();
}

// A window as the user sees it after choosing two sources, at the designed font or a larger one.
struct FittedWindow {
  Session session;
  explicit FittedWindow(int fontPixelSize) {
    const QString source = session.MakeFile("history.dat", orvandel::test::Records36File({1}));
    session.ChooseSource1(source);
    session.ChooseSource2(source);
    if (fontPixelSize > 0) {
      QFont font = session.form.font();
      font.setPixelSize(fontPixelSize);
      session.form.setFont(font);
    }
  }
};

}  // namespace

class TestWindowLayout : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qInfo("face %s, scale %.2f", qPrintable(QFontInfo(TForm1(desktop_).font()).family()),
          QGuiApplication::primaryScreen()->devicePixelRatio());
  }

  void everyCaptionShowsWhole_data() { FontSizes(); }

  void everyCaptionShowsWhole() {
    QFETCH(int, fontPixelSize);
    FittedWindow window(fontPixelSize);
    TForm1& form = window.session.form;
    for (QLabel* label : {form.Label1, form.Label2, form.Label3, form.Label4, form.Label6, form.Label5,
                          static_cast<QLabel*>(form.Label7)}) {
      // A path draws what its room holds (shortened in the middle where source 1's days stand).
      const auto* pathLabel = qobject_cast<const orvandel::ui::PathLabel*>(label);
      QVERIFY2(TextWidth(*label, pathLabel ? pathLabel->ShownText() : label->text()) <= label->contentsRect().width(),
               qPrintable(label->objectName()));
      QVERIFY2(QFontMetricsF(label->font()).height() <= label->height(), qPrintable(label->objectName()));
      if (!pathLabel) QVERIFY2(!LabelCutsItsText(*label), qPrintable(label->objectName()));
    }
    for (QPushButton* button : {form.Button1, form.Button2, form.Button3, form.Button4, form.BitBtn1}) {
      QVERIFY2(!ButtonCutsItsCaption(*button), qPrintable(button->objectName()));
    }
    QVERIFY(form.SpinEdit1->width() >= form.SpinEdit1->minimumSizeHint().width());
  }

  void noTwoControlsMeet_data() { FontSizes(); }

  void noTwoControlsMeet() {
    QFETCH(int, fontPixelSize);
    FittedWindow window(fontPixelSize);
    TForm1& form = window.session.form;
    const QList<QWidget*> controls = Controls(form);
    for (QWidget* one : controls) {
      for (QWidget* other : controls) {
        if (one == other || one->width() == 0 || other->width() == 0) continue;
        QVERIFY2(!one->geometry().intersects(other->geometry()),
                 qPrintable(one->objectName() + " meets " + other->objectName()));
      }
      // What a click just inside each edge reaches: the control itself (the exit button's left
      // edge once opened the web link).
      const QRect place = one->geometry();
      if (place.width() < 2) continue;
      for (const QPoint point : {place.topLeft() + QPoint(1, 1), place.bottomRight() - QPoint(1, 1)}) {
        QWidget* hit = form.childAt(point);
        QVERIFY2(hit == one || one->isAncestorOf(hit), qPrintable(one->objectName()));
      }
    }
  }

  void controlsMoveOnlyAsFarAsNeeded_data() { FontSizes(); }

  void controlsMoveOnlyAsFarAsNeeded() {
    QFETCH(int, fontPixelSize);
    FittedWindow window(fontPixelSize);
    TForm1& form = window.session.form;
    for (const auto& [name, designed] : kDesign) {
      QWidget* control = form.findChild<QWidget*>(name);
      QVERIFY2(control, qPrintable(name));
      QVERIFY2(control->width() >= designed.width() && control->height() >= designed.height(),
               qPrintable(name));
      if (control->pos() == designed.topLeft()) continue;
      QVERIFY2(control->x() >= designed.x() && control->y() >= designed.y(), qPrintable(name));
      // Moved: it rests against a control left of it (a gap apart) or on one above it.
      bool restsOnANeighbour = false;
      for (QWidget* other : Controls(form)) {
        if (other == control) continue;
        const QRect o = other->geometry();
        const QRect c = control->geometry();
        const bool sideBySide = o.top() <= c.bottom() && c.top() <= o.bottom();
        restsOnANeighbour |= sideBySide && o.x() + o.width() + kGap == c.x() && c.y() == designed.y();
        restsOnANeighbour |= o.y() + o.height() == c.y() && c.x() == o.x();
      }
      QVERIFY2(restsOnANeighbour, qPrintable(name + " moved further than needed"));
    }
  }

  void windowGrowsOnlyWhenTheFontNeedsIt_data() { FontSizes(); }

  void windowGrowsOnlyWhenTheFontNeedsIt() {
    QFETCH(int, fontPixelSize);
    FittedWindow window(fontPixelSize);
    TForm1& form = window.session.form;
    int right = 0;
    int bottom = 0;
    for (const auto& [name, designed] : kDesign) {
      const QRect place = form.findChild<QWidget*>(name)->geometry();
      right = std::max(right, place.x() + place.width());
      bottom = std::max(bottom, place.y() + place.height());
    }
    QCOMPARE(form.width(), std::max(kDesignedForm.width(), right + kDesignedRightMargin));
    QCOMPARE(form.height(), std::max(kDesignedForm.height(), bottom + kDesignedBottomMargin));
    if (fontPixelSize == 0 && orvandel::test::DesignedFaceInUse(form)) QCOMPARE(form.size(), kDesignedForm);
  }

  // A long path shows shortened in the middle of its folders, its file name whole, within the
  // form's margins; whole as its tooltip. Two files in one long folder stay told apart.
  void longPathsShowShortenedAndWholeAsTooltip() {
    Session session;
    const QString folder = QStringLiteral("weather-station-archive/").repeated(6);
    QVERIFY(QDir(session.folder.path()).mkpath(folder));
    const QString path = session.MakeFile(folder + "history.dat", orvandel::test::Records36File({1}));
    const QString other = session.MakeFile(folder + "history-2.dat", orvandel::test::Records36File({1}));
    session.ChooseSource1(path);
    session.ChooseSource2(other);
    QStringList shown;
    for (QLabel* label : {session.form.Label2, session.form.Label4}) {
      QCOMPARE(label->toolTip(), label->text());  // the whole path, which the steps read
      auto* pathLabel = qobject_cast<orvandel::ui::PathLabel*>(label);
      QVERIFY(pathLabel);
      shown << pathLabel->ShownText();
      QVERIFY2(shown.back().contains(QChar(0x2026)), qPrintable(shown.back()));
      QVERIFY(label->fontMetrics().horizontalAdvance(shown.back()) <= session.form.width() - 2 * label->x());
      QVERIFY(shown.back().startsWith(session.folder.path().left(4)));
    }
    QCOMPARE(session.form.Label2->text(), path);
    QCOMPARE(session.form.Label4->text(), other);
    QVERIFY(shown[0].endsWith(QStringLiteral("/history.dat")));
    QVERIFY(shown[1].endsWith(QStringLiteral("/history-2.dat")));
    QCOMPARE(session.form.size(), TForm1(session.desktop).size());  // a path does not widen the window
  }

 private:
  static void FontSizes() {
    QTest::addColumn<int>("fontPixelSize");
    QTest::newRow("designed font") << 0;
    QTest::newRow("larger font") << 17;
  }

  ScriptedServices desktop_;
};

QTEST_MAIN(TestWindowLayout)
#include "TestWindowLayout.moc"
