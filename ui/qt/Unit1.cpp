#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>

#include "DoorIcon.h"
#include "DroppedFile.h"
#include "PathLabel.h"
#include "ProgramIcon.h"
#include "SourceSummary.h"

using orvandel::ui::Control;
using orvandel::ui::FileDialog;
using orvandel::ui::FormSteps;

namespace {

constexpr QRect kFormGeometry(68, 219, 669, 219);
constexpr int kFontPixelSize = 13;
constexpr int kLabelHeight = 16;

// The look every control inherits: a 13-pixel sans-serif. Where the designed face is missing, a
// face of the same widths (Arial's) keeps the design exactly; failing that, the system's own
// sans-serif, for which the controls make room (FitToCaptions).
QFont FormFont() {
  // Qt keeps each substitute once, however often this runs.
  QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                             {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(kFontPixelSize);
  return font;
}

template <typename Widget>
Widget* Place(Widget* widget, const char* name, const QRect& geometry) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(geometry);
  return widget;
}

QLabel* MakeLabel(QWidget* form, const char* name, const QRect& geometry, const QString& caption) {
  auto* label = Place(new QLabel(caption, form), name, geometry);
  label->setTextFormat(Qt::PlainText);  // a path is never markup
  return label;
}

// A source's path: drawn shortened in the middle where it is longer than the form is wide.
QLabel* MakePathLabel(QWidget* form, const char* name, const QRect& geometry, const QString& caption) {
  auto* label = Place(new orvandel::ui::PathLabel(form), name, geometry);
  label->setTextFormat(Qt::PlainText);
  label->setText(caption);
  return label;
}

QPushButton* MakeButton(QWidget* form, const char* name, const QRect& geometry, const QString& caption) {
  auto* button = Place(new QPushButton(caption, form), name, geometry);
  button->setAutoDefault(true);  // Enter clicks the focused button, as everywhere on the desktop
  return button;
}

// Labels whose text the design did not know size themselves to it, from their designed place.
void ShowFitted(QLabel& label, const QString& text) {
  label.setText(text);
  label.resize(orvandel::ui::CaptionFitSize(label, QSize(0, kLabelHeight)));
}

// A path shows whole as its label's tooltip too: a long one runs past the window's edge.
void ShowPathIn(QLabel& label, const QString& path) {
  ShowFitted(label, path);
  label.setToolTip(path);
}

}  // namespace

TForm1::TForm1(orvandel::ui::PlatformServices& services, QWidget* parent, orvandel::FileSystem* fileSystem)
    : QWidget(parent),
      services_(services, *this),
      runner_(*this),
      steps_(*this, services_, runner_, fileSystem) {
  CreateComponents();
  FormCreate();
}

void TForm1::CreateComponents() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Orvandel for WS-2300/WS-3600"));
  setWindowIcon(orvandel::ui::ProgramIcon());
  setFont(FormFont());
  // The face of a button, taken from the palette in force at each paint, so that a switch to a
  // dark scheme while the window is open reaches the background as it reaches the text.
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  setAcceptDrops(true);
  // The corner is the frame's; the size is that of the contents, because the frame's own size is
  // known only once a window manager has framed the window.
  move(kFormGeometry.topLeft());
  resize(kFormGeometry.size());

  Label1 = MakeLabel(this, "Label1", {40, 22, 156, 16}, QStringLiteral("Sourcefile-1 / Quelldatei-1:"));
  Label2 = MakePathLabel(this, "Label2", {40, 48, 41, 16}, QStringLiteral("Label2"));
  Button1 = MakeButton(this, "Button1", {200, 16, 129, 25}, QStringLiteral("Select File #1"));
  Label3 = MakeLabel(this, "Label3", {40, 84, 156, 16}, QStringLiteral("Sourcefile-2 / Quelldatei-2:"));
  Button2 = MakeButton(this, "Button2", {200, 80, 129, 25}, QStringLiteral("Select File #2"));
  Label4 = MakePathLabel(this, "Label4", {40, 112, 41, 16}, QStringLiteral("Label4"));
  Button3 = MakeButton(this, "Button3", {40, 144, 289, 25},
                       QStringLiteral("Concatenate Files / Dateien verbinden"));
  Button4 = MakeButton(this, "Button4", {344, 16, 201, 25}, QStringLiteral("Extract Year / Jahresdatei"));
  BitBtn1 = MakeButton(this, "BitBtn1", {552, 144, 75, 25}, QStringLiteral("Exit"));
  BitBtn1->setIcon(orvandel::ui::DoorIcon());
  BitBtn1->setIconSize({16, 16});

  OpenDialog1 = new FileDialog(steps_.OpenDialog1(), this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  OpenDialog2 = new FileDialog(steps_.OpenDialog2(), this);
  OpenDialog2->setObjectName(QStringLiteral("OpenDialog2"));
  SaveDialog1 = new FileDialog(steps_.SaveDialog1(), this);
  SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));

  SpinEdit1 = Place(new orvandel::ui::YearSpinBox(this), "SpinEdit1", {552, 16, 65, 26});
  SpinEdit1->setRange(2000, 2001);
  SpinEdit1->setSingleStep(1);
  SpinEdit1->setValue(2000);

  Label6 =
      MakeLabel(this, "Label6", {360, 72, 206, 16}, QStringLiteral("Always BACKUP your original files!"));
  Label5 = MakeLabel(this, "Label5", {360, 88, 233, 16}, QStringLiteral("Orvandel Version v0.1 BETA"));
  Label7 = Place(new orvandel::ui::LinkLabel(this), "Label7", {376, 148, 144, 16});
  Label7->setTextFormat(Qt::PlainText);
  ShowFitted(*Label7,
             QString::fromUtf8(orvandel::ui::kWebAddress));  // the address is longer than the designed place

  // A line under each source's path, in the free space above the next designed control; each
  // leads to its file's details, so it follows its row's button in the tab order.
  SourceSummary1 = new orvandel::ui::SourceSummary(this, "SourceSummary1", {40, 64, 310, kLabelHeight});
  SourceSummary2 = new orvandel::ui::SourceSummary(this, "SourceSummary2", {40, 128, 310, kLabelHeight});

  setTabOrder(Button1, SourceSummary1);
  setTabOrder(SourceSummary1, Button2);
  setTabOrder(Button2, SourceSummary2);
  setTabOrder(SourceSummary2, Button3);
  // Out of the order until a file is chosen (setTabOrder takes only controls that take focus).
  SourceSummary1->ShowSummary({});
  SourceSummary2->ShowSummary({});
  setTabOrder(Button3, Button4);
  setTabOrder(Button4, BitBtn1);
  setTabOrder(BitBtn1, SpinEdit1);
  setTabOrder(SpinEdit1, Label7);  // the link last: the design gave it no place in the order


  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Label7, &orvandel::ui::LinkLabel::clicked, this, &TForm1::Label7Click);
  connect(SourceSummary1, &orvandel::ui::LinkLabel::clicked, this,
          [this] { steps_.SummaryClick(FormSteps::Source::First); });
  connect(SourceSummary2, &orvandel::ui::LinkLabel::clicked, this,
          [this] { steps_.SummaryClick(FormSteps::Source::Second); });
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);

  // The path labels are left out: they run to the right as far as their path needs.
  for (QWidget* control : std::initializer_list<QWidget*>{Label1, Button1, Label3, Button2, Button3, Button4,
                                                          BitBtn1, SpinEdit1, Label6, Label5, Label7}) {
    designedPlaces_.push_back({control, control->geometry()});
  }
  FitToCaptions();
}

void TForm1::FitToCaptions() {
  if (designedPlaces_.empty()) return;  // still being built
  ShowPathIn(*Label2, Label2->text());
  ShowPathIn(*Label4, Label4->text());
  const QSize needed = orvandel::ui::FitToCaptions(designedPlaces_, kFormGeometry.size());
  resize(needed.expandedTo(size()));
  FitSummaries();
}

// Each summary line runs from under its path to just before the first control to its right
// (the notes beside the first row), or to the form's margin, and is as tall as its face needs.
void TForm1::FitSummaries() {
  const int height = std::max(kLabelHeight, QFontMetrics(font()).height());
  const int margin = Label1->x();
  for (auto [summary, pathLabel] : {std::pair{SourceSummary1, Label2}, std::pair{SourceSummary2, Label4}}) {
    const int top = pathLabel->y() + std::max(kLabelHeight, pathLabel->height());
    const QRect band(pathLabel->x(), top, width() - margin - pathLabel->x(), height);
    int right = band.right();
    for (const orvandel::ui::DesignedPlace& place : designedPlaces_) {
      const QRect other = place.widget->geometry();
      if (other.top() <= band.bottom() && band.top() <= other.bottom() && other.left() > band.left())
        right = std::min(right, other.left() - orvandel::ui::kControlGap - 1);
    }
    summary->setGeometry(band.left(), band.top(), right - band.left() + 1, height);
  }
}

void TForm1::FormCreate() { steps_.FormCreate(); }
void TForm1::BitBtn1Click() { steps_.BitBtn1Click(); }
void TForm1::Button1Click() { steps_.Button1Click(); }
void TForm1::Button2Click() { steps_.Button2Click(); }
void TForm1::Button3Click() { steps_.Button3Click(); }
void TForm1::Label7Click() { steps_.Label7Click(); }
void TForm1::Button4Click() { steps_.Button4Click(); }
void TForm1::UpdateButtons() { steps_.UpdateButtons(); }
void TForm1::TerminationRequested() { steps_.TerminationRequested(); }

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitToCaptions();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (steps_.CloseRequested()) {
    QWidget::closeEvent(event);
  } else {
    event->ignore();
  }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (orvandel::ui::DroppedLocalFile(event->mimeData()) && DropTarget(event->position().toPoint())) {
    event->acceptProposedAction();
  }
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  if (DropTarget(event->position().toPoint())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void TForm1::dropEvent(QDropEvent* event) {
  const std::optional<QString> path = orvandel::ui::DroppedLocalFile(event->mimeData());
  const std::optional<FormSteps::Source> target = DropTarget(event->position().toPoint());
  if (!path || !target) return;
  event->acceptProposedAction();
  steps_.TakeSource(*target, path->toStdString());
}

// A source row is its caption, its button and its path; elsewhere a drop fills the first source
// that is still empty, and is refused when both are chosen.
std::optional<FormSteps::Source> TForm1::DropTarget(QPoint position) const {
  std::optional<FormSteps::Source> row;
  if (RowArea(*Label1, *Button1, *Label2).contains(position)) row = FormSteps::Source::First;
  if (RowArea(*Label3, *Button2, *Label4).contains(position)) row = FormSteps::Source::Second;
  return steps_.DropTarget(row);
}

// From the window's left edge to the button or the end of the path, and from the caption's top
// to the path's bottom.
QRect TForm1::RowArea(const QLabel& caption, const QPushButton& button, const QLabel& pathLabel) const {
  const int top = std::min(caption.y(), button.y());
  const int bottom =
      std::max({caption.geometry().bottom(), button.geometry().bottom(), pathLabel.geometry().bottom()});
  const int right = std::max(button.geometry().right(), pathLabel.geometry().right());
  return QRect(QPoint(0, top), QPoint(right, bottom));
}

QWidget* TForm1::ControlWidget(Control control) const {
  switch (control) {
    case Control::Label2:
      return Label2;
    case Control::Label4:
      return Label4;
    case Control::Label7:
      return Label7;
    case Control::Button3:
      return Button3;
    case Control::Button4:
      return Button4;
  }
  return nullptr;
}

std::string TForm1::Caption(Control control) const {
  const auto* label = qobject_cast<const QLabel*>(ControlWidget(control));
  return label ? label->text().toStdString() : std::string();
}

// A chosen source shows its path, and under it a line about what it holds.
void TForm1::ShowPath(Control label, const std::string& path) {
  auto* pathLabel = qobject_cast<QLabel*>(ControlWidget(label));
  if (!pathLabel) return;
  const QString shown = QString::fromStdString(path);
  ShowPathIn(*pathLabel, shown);
  orvandel::ui::SourceSummary* summary = pathLabel == Label2 ? SourceSummary1 : SourceSummary2;
  summary->ShowSummary(shown.isEmpty() ? QString() : orvandel::ui::SourceSummaryText(shown));
}

void TForm1::SetEnabled(Control button, bool enabled) { ControlWidget(button)->setEnabled(enabled); }

int TForm1::Year() { return SpinEdit1->value(); }

void TForm1::SetYearRange(int minimum, int maximum) { SpinEdit1->setRange(minimum, maximum); }

void TForm1::SetYear(int year) { SpinEdit1->setValue(year); }

void TForm1::CloseWindow() { close(); }

void TForm1::QuitProgram() { QCoreApplication::quit(); }
