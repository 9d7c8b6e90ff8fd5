#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <cmath>

#include "DoorIcon.h"
#include "DroppedFile.h"
#include "FormDesign.h"
#include "PathLabel.h"
#include "ProgramIcon.h"
#include "SourceSummary.h"
#include "SourceSummaryLine.h"

using orvandel::ui::Control;
using orvandel::ui::FileDialog;
using orvandel::ui::FormSteps;

namespace {

using orvandel::ui::Designed;
using orvandel::ui::DesignOf;
using orvandel::ui::kLabelHeight;

QRect DesignedGeometry(Designed control) {
  const orvandel::ui::Box& place = DesignOf(control).place;
  return {place.left, place.top, place.width, place.height};
}

QString DesignedCaption(Designed control) {
  const std::string_view caption = DesignOf(control).caption;
  return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

const QRect kFormGeometry = DesignedGeometry(Designed::Form1);

// The look every control inherits: a 13-pixel sans-serif. Where the designed face is missing, a
// face of the same widths (Arial's) keeps the design exactly; failing that, the system's own
// sans-serif, for which the controls make room (FitToCaptions).
QFont FormFont() {
  const QString face = QString::fromUtf8(orvandel::ui::kFontFace.data());
  // Qt keeps each substitute once, however often this runs.
  QFont::insertSubstitutions(face, {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
  QFont font(face);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(orvandel::ui::kFontPixelHeight);
  return font;
}

// The widget named and placed as designed.
template <typename Widget>
Widget* Place(Widget* widget, Designed control) {
  widget->setObjectName(QString::fromUtf8(DesignOf(control).name.data()));
  widget->setGeometry(DesignedGeometry(control));
  return widget;
}

QLabel* MakeLabel(QWidget* form, Designed control) {
  auto* label = Place(new QLabel(DesignedCaption(control), form), control);
  label->setTextFormat(Qt::PlainText);  // a path is never markup
  return label;
}

// A source's path: drawn shortened in the middle where it is longer than the form is wide.
QLabel* MakePathLabel(QWidget* form, Designed control) {
  auto* label = Place(new orvandel::ui::PathLabel(form), control);
  label->setTextFormat(Qt::PlainText);
  label->setText(DesignedCaption(control));
  return label;
}

QPushButton* MakeButton(QWidget* form, Designed control) {
  auto* button = Place(new QPushButton(DesignedCaption(control), form), control);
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
      steps_(*this, services_, runner_, fileSystem),
      fileSystem_(fileSystem),
      pass1_([this] { QMetaObject::invokeMethod(this, &TForm1::ShowPassedSummaries, Qt::QueuedConnection); }),
      pass2_([this] { QMetaObject::invokeMethod(this, &TForm1::ShowPassedSummaries, Qt::QueuedConnection); }) {
  CreateComponents();
  FormCreate();
}

void TForm1::CreateComponents() {
  setObjectName(QString::fromUtf8(DesignOf(Designed::Form1).name.data()));
  setWindowTitle(DesignedCaption(Designed::Form1));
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

  Label1 = MakeLabel(this, Designed::Label1);
  Label2 = MakePathLabel(this, Designed::Label2);
  Button1 = MakeButton(this, Designed::Button1);
  Label3 = MakeLabel(this, Designed::Label3);
  Button2 = MakeButton(this, Designed::Button2);
  Label4 = MakePathLabel(this, Designed::Label4);
  Button3 = MakeButton(this, Designed::Button3);
  Button4 = MakeButton(this, Designed::Button4);
  BitBtn1 = MakeButton(this, Designed::BitBtn1);
  BitBtn1->setIcon(orvandel::ui::DoorIcon());
  BitBtn1->setIconSize({orvandel::ui::kDoorSide, orvandel::ui::kDoorSide});

  OpenDialog1 = new FileDialog(steps_.OpenDialog1(), this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  OpenDialog2 = new FileDialog(steps_.OpenDialog2(), this);
  OpenDialog2->setObjectName(QStringLiteral("OpenDialog2"));
  SaveDialog1 = new FileDialog(steps_.SaveDialog1(), this);
  SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));

  SpinEdit1 = Place(new orvandel::ui::YearSpinBox(this), Designed::SpinEdit1);
  SpinEdit1->setRange(orvandel::ui::kDesignedFirstYear, orvandel::ui::kDesignedLastYear);
  SpinEdit1->setSingleStep(1);
  SpinEdit1->setValue(orvandel::ui::kDesignedFirstYear);

  Label6 = MakeLabel(this, Designed::Label6);
  Label5 = MakeLabel(this, Designed::Label5);
  Label7 = Place(new orvandel::ui::LinkLabel(this), Designed::Label7);
  Label7->setTextFormat(Qt::PlainText);
  ShowFitted(*Label7, DesignedCaption(Designed::Label7));  // the address is longer than the designed place

  // A line under each source's path, in the free space above the next designed control; each
  // leads to its file's details, so it follows its row's button in the tab order.
  SourceSummary1 = Place(new orvandel::ui::SourceSummary(this), Designed::SourceSummary1);
  SourceSummary2 = Place(new orvandel::ui::SourceSummary(this), Designed::SourceSummary2);
  SourceDays1 = MakeLabel(this, Designed::SourceDays1);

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
  std::vector<orvandel::ui::Box> others;
  for (const orvandel::ui::DesignedPlace& place : designedPlaces_) {
    const QRect other = place.widget->geometry();
    others.push_back({other.x(), other.y(), other.width(), other.height()});
  }
  for (auto [summary, pathLabel] : {std::pair{SourceSummary1, Label2}, std::pair{SourceSummary2, Label4}}) {
    const int top = pathLabel->y() + std::max(kLabelHeight, pathLabel->height());
    const orvandel::ui::Box line = orvandel::ui::CutShortBefore(
        {pathLabel->x(), top, width() - margin - pathLabel->x(), height}, others, orvandel::ui::kControlGap);
    summary->setGeometry(line.left, line.top, line.width, line.height);
  }
  // Above the notes, up to the margin.
  const int daysLeft = Label6->x();
  SourceDays1->setGeometry(daysLeft, Label6->y() - height, std::max(0, width() - margin - daysLeft), height);
  FitDays();
  FitPathBeforeDays();
}

void TForm1::ShowSummaryLine(FormSteps::Source source, const std::string& line) {
  if (source == FormSteps::Source::Second) {
    SourceSummary2->ShowSummary(QString::fromStdString(line));
    return;
  }
  const orvandel::ui::SummaryParts parts = orvandel::ui::SplitSummary(line);
  SourceSummary1->ShowSummary(QString::fromStdString(parts.head));
  days1_ = parts.days;
  FitDays();
  ShowPathIn(*Label2, Label2->text());
  FitPathBeforeDays();
}

// Cut short with "…" where the clusters run past the margin, and whole as the tooltip then.
void TForm1::FitDays() {
  const QFontMetricsF metrics(SourceDays1->font());
  const std::string line =
      orvandel::ui::FittedSummary(days1_, "", SourceDays1->contentsRect().width(), [&metrics](std::string_view text) {
        return static_cast<int>(std::ceil(
            metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))));
      });
  SourceDays1->setText(days1_.empty() ? QString() : QString::fromStdString(line));
  SourceDays1->setToolTip(line == days1_ ? QString() : QString::fromStdString(days1_));
}

void TForm1::FitPathBeforeDays() {
  if (days1_.empty()) return;
  const QRect path = Label2->geometry();
  const orvandel::ui::Box room = orvandel::ui::CutShortBefore(
      {path.x(), path.y(), path.width(), path.height()},
      std::vector{orvandel::ui::Box{SourceDays1->x(), SourceDays1->y(), SourceDays1->width(), SourceDays1->height()}},
      orvandel::ui::kControlGap);
  Label2->resize(room.width, path.height());
}

void TForm1::ShowPassedSummaries() {
  if (const std::optional<std::string> line = pass1_.Take()) ShowSummaryLine(FormSteps::Source::First, *line);
  if (const std::optional<std::string> line = pass2_.Take()) ShowSummaryLine(FormSteps::Source::Second, *line);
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
  const FormSteps::Source source = pathLabel == Label2 ? FormSteps::Source::First : FormSteps::Source::Second;
  ShowSummaryLine(source, steps_.SummaryLine(path));
  // The quick look first; the pass over the whole file replaces it when it ends.
  orvandel::ui::SummaryPass& pass = source == FormSteps::Source::First ? pass1_ : pass2_;
  if (path.empty()) {
    pass.Stop();
  } else {
    pass.Start(path, fileSystem_);
  }
}

void TForm1::SetEnabled(Control button, bool enabled) { ControlWidget(button)->setEnabled(enabled); }

int TForm1::Year() { return SpinEdit1->value(); }

void TForm1::SetYearRange(int minimum, int maximum) { SpinEdit1->setRange(minimum, maximum); }

void TForm1::SetYear(int year) { SpinEdit1->setValue(year); }

void TForm1::CloseWindow() { close(); }

void TForm1::QuitProgram() { QCoreApplication::quit(); }
