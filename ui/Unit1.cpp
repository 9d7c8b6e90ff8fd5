#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>

#include "BaseName.h"
#include "ConfirmationTitle.h"
#include "DoorIcon.h"
#include "DroppedFile.h"
#include "FileIO.h"
#include "ProgramIcon.h"
#include "RunProgress.h"

using orvandel::ui::FileDialog;
using orvandel::ui::FileDialogOptions;
using orvandel::ui::MessageRequest;

namespace {

constexpr QRect kFormGeometry(68, 219, 669, 219);
constexpr int kFontPixelSize = 13;
constexpr int kLabelHeight = 16;

const QString kWebAddress = QStringLiteral("https://orvandel.example.org");
const QStringList kHistoryFilters = {QStringLiteral("History File (*.dat)"), QStringLiteral("All Files (*)")};
const QString kDefaultSuffix = QStringLiteral("dat");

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
void ShowPath(QLabel& label, const QString& path) {
  ShowFitted(label, path);
  label.setToolTip(path);
}

bool FileExistsAt(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// Anything at all that saving would replace, a dangling link included.
bool SomethingAt(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString FromLocal(const std::string& text) { return QFile::decodeName(QByteArray::fromStdString(text)); }

QString ApplicationTitle() { return QGuiApplication::applicationDisplayName(); }

MessageRequest OverwriteQuestion() {
  return {QMessageBox::NoIcon, QStringLiteral("Warning"), QStringLiteral("File exists. Overwrite?"),
          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No};
}

MessageRequest CloseDuringRunQuestion() {
  return {QMessageBox::Question, QStringLiteral("Warning"),
          QStringLiteral("A file is being written. Cancel it and close the window?"),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::No};
}

MessageRequest PlainMessage(const QString& text) {
  return {QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, QMessageBox::Ok};
}

MessageRequest ErrorReport(const QString& text) {
  return {QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, QMessageBox::Ok};
}

MessageRequest NoBrowserReport(const QString& address) {
  return {QMessageBox::Warning, ApplicationTitle(),
          QStringLiteral("No web browser could be opened for ") + address + QStringLiteral("."),
          QMessageBox::Ok, QMessageBox::Ok};
}

MessageRequest LinkConfirmation(const QString& address) {
  return {
      QMessageBox::Question, orvandel::ui::ConfirmationTitle(QLocale()),
      QStringLiteral("Wollen Sie die Webseite ") + address + QStringLiteral(" in ihrem Browser aufrufen?"),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton};
}

// Only a web address goes to the browser, whatever the label was made to show.
bool IsWebAddress(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() && (url.scheme() == "https" || url.scheme() == "http");
}

}  // namespace

TForm1::TForm1(orvandel::ui::PlatformServices& services, QWidget* parent, orvandel::FileSystem* fileSystem)
    : QWidget(parent),
      services_(services),
      fileSystem_(fileSystem),
      run_(new orvandel::ui::BackgroundRun(this)) {
  CreateComponents();
  FormCreate();
}

void TForm1::CreateComponents() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Orvandel for WS-2300/WS-3600"));
  setWindowIcon(orvandel::ui::ProgramIcon());
  setFont(FormFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);
  setAcceptDrops(true);
  // The corner is the frame's; the size is that of the contents, because the frame's own size is
  // known only once a window manager has framed the window.
  move(kFormGeometry.topLeft());
  resize(kFormGeometry.size());

  Label1 = MakeLabel(this, "Label1", {40, 22, 156, 16}, QStringLiteral("Sourcefile-1 / Quelldatei-1:"));
  Label2 = MakeLabel(this, "Label2", {40, 48, 41, 16}, QStringLiteral("Label2"));
  Button1 = MakeButton(this, "Button1", {200, 16, 129, 25}, QStringLiteral("Select File #1"));
  Label3 = MakeLabel(this, "Label3", {40, 84, 156, 16}, QStringLiteral("Sourcefile-2 / Quelldatei-2:"));
  Button2 = MakeButton(this, "Button2", {200, 80, 129, 25}, QStringLiteral("Select File #2"));
  Label4 = MakeLabel(this, "Label4", {40, 112, 41, 16}, QStringLiteral("Label4"));
  Button3 = MakeButton(this, "Button3", {40, 144, 289, 25},
                       QStringLiteral("Concatenate Files / Dateien verbinden"));
  Button4 = MakeButton(this, "Button4", {344, 16, 201, 25}, QStringLiteral("Extract Year / Jahresdatei"));
  BitBtn1 = MakeButton(this, "BitBtn1", {552, 144, 75, 25}, QStringLiteral("Exit"));
  BitBtn1->setIcon(orvandel::ui::DoorIcon());
  BitBtn1->setIconSize({16, 16});

  const FileDialogOptions openOptions{
      FileDialogOptions::Mode::OpenExisting, kHistoryFilters, kDefaultSuffix, {}, {}};
  OpenDialog1 = new FileDialog(openOptions, this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  OpenDialog2 = new FileDialog(openOptions, this);
  OpenDialog2->setObjectName(QStringLiteral("OpenDialog2"));
  SaveDialog1 = new FileDialog({FileDialogOptions::Mode::Save, {}, kDefaultSuffix, {}, {}}, this);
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
  ShowFitted(*Label7, kWebAddress);  // the address is longer than the designed place

  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, Button4);
  setTabOrder(Button4, BitBtn1);
  setTabOrder(BitBtn1, SpinEdit1);
  setTabOrder(SpinEdit1, Label7);  // the link last: the design gave it no place in the order

  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Label7, &orvandel::ui::LinkLabel::clicked, this, &TForm1::Label7Click);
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
  ShowPath(*Label2, Label2->text());
  ShowPath(*Label4, Label4->text());
  const QSize needed = orvandel::ui::FitToCaptions(designedPlaces_, kFormGeometry.size());
  resize(needed.expandedTo(size()));
}

void TForm1::FormCreate() {
  ShowPath(*Label2, QString());
  ShowPath(*Label4, QString());
  Button3->setEnabled(false);
  Button4->setEnabled(false);
  const int currentYear = QDate::currentDate().year();
  SpinEdit1->setMaximum(currentYear);
  SpinEdit1->setValue(currentYear);
}

void TForm1::BitBtn1Click() { QCoreApplication::quit(); }

void TForm1::Button1Click() { ChooseSource(*OpenDialog1, *Label2); }

void TForm1::Button2Click() { ChooseSource(*OpenDialog2, *Label4); }

void TForm1::Button3Click() {
  RunCommand(orvandel::ui::BaseName(Label2->text()) + QStringLiteral("Gesamt.dat"),
             [this](const QString& output, std::string& result) -> orvandel::ui::BackgroundRun::Work {
               return [source1 = LocalPath(Label2->text()), source2 = LocalPath(Label4->text()),
                       target = LocalPath(output), &result](const orvandel::OperationOptions& options) {
                 orvandel::ConcatenateHistoryFiles(source1, source2, target, result, options);
               };
             });
}

void TForm1::Label7Click() {
  const QString address = Label7->text();
  if (Show(LinkConfirmation(address)) != QMessageBox::Yes) return;
  const QUrl url(address, QUrl::StrictMode);
  if (!IsWebAddress(url)) return;
  if (!services_.OpenUrl(url)) Show(NoBrowserReport(address));
}

void TForm1::Button4Click() {
  RunCommand(
      orvandel::ui::BaseName(Label2->text()) + QString::number(SpinEdit1->value()) + QStringLiteral(".dat"),
      [this](const QString& output, std::string& result) -> orvandel::ui::BackgroundRun::Work {
        // Read again: the year in force when the operation starts.
        return [source = LocalPath(Label2->text()), target = LocalPath(output), year = SpinEdit1->value(),
                &result](const orvandel::OperationOptions& options) {
          orvandel::ExtractHistoryYear(source, target, year, result, options);
        };
      });
}

void TForm1::UpdateButtons() {
  const bool source1 = FileExistsAt(Label2->text());
  Button4->setEnabled(source1);
  Button3->setEnabled(source1 && FileExistsAt(Label4->text()));
}

void TForm1::TerminationRequested() {
  if (!IsRunning()) {
    QCoreApplication::quit();
    return;
  }
  leaving_ = Leaving::QuitProgram;
  run_->Cancel();
}

void TForm1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitToCaptions();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!IsRunning()) {
    QWidget::closeEvent(event);
    return;
  }
  event->ignore();
  if (leaving_ != Leaving::No) return;  // already on the way out
  if (Show(CloseDuringRunQuestion()) != QMessageBox::Yes || leaving_ != Leaving::No) return;
  leaving_ = Leaving::CloseWindow;
  run_->Cancel();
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
  const std::optional<SourceRow> target = DropTarget(event->position().toPoint());
  if (!path || !target) return;
  event->acceptProposedAction();
  TakeSource(*target->dialog, *target->pathLabel, *path);
}

// A source row is its caption, its button and its path; elsewhere a drop fills the first source
// that is still empty, and is refused when both are chosen.
std::optional<TForm1::SourceRow> TForm1::DropTarget(QPoint position) const {
  if (RowArea(*Label1, *Button1, *Label2).contains(position)) return SourceRow{OpenDialog1, Label2};
  if (RowArea(*Label3, *Button2, *Label4).contains(position)) return SourceRow{OpenDialog2, Label4};
  if (Label2->text().isEmpty()) return SourceRow{OpenDialog1, Label2};
  if (Label4->text().isEmpty()) return SourceRow{OpenDialog2, Label4};
  return std::nullopt;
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

void TForm1::ChooseSource(FileDialog& dialog, QLabel& pathLabel) {
  if (!dialog.Execute(services_, this)) return;
  TakeSource(dialog, pathLabel, dialog.FileName());
}

void TForm1::TakeSource(FileDialog& dialog, QLabel& pathLabel, const QString& path) {
  dialog.Remember(path);
  ShowPath(pathLabel, path);
  UpdateButtons();
}

// The steps both commands share: propose a bare name, let the user choose, guard an existing
// file, run the operation and report its outcome. A failure part-way is reported here, so that
// it never reaches the event loop and the window stays usable.
void TForm1::RunCommand(const QString& proposedName, const Operation& operation) {
  SaveDialog1->SetFileName(proposedName);
  if (!SaveDialog1->Execute(services_, this)) return;
  const QString output = SaveDialog1->FileName();
  // Leave to replace covers only the file the user agreed to replace: a file that turns up at a
  // free path while the run works is kept.
  const bool replaceExisting = SomethingAt(output);
  if (replaceExisting && Show(OverwriteQuestion()) != QMessageBox::Yes) return;
  const std::optional<MessageRequest> report = RunOperation(output, replaceExisting, operation);
  const Leaving leaving = std::exchange(leaving_, Leaving::No);
  if (leaving == Leaving::QuitProgram) {
    QCoreApplication::quit();
    return;
  }
  if (report) Show(*report);
  if (leaving == Leaving::CloseWindow) close();
}

// Runs the operation off the GUI thread and returns what to tell the user: nothing when the user
// cancelled on the way out of the program.
std::optional<MessageRequest> TForm1::RunOperation(const QString& output, bool replaceExisting,
                                                   const Operation& operation) {
  orvandel::OperationOptions options;
  options.fileSystem = fileSystem_;
  options.replaceExisting = replaceExisting;
  std::string result;
  try {
    const orvandel::ui::RunProgress progress(*this, *run_, output);
    run_->Run(operation(output, result), options);
  } catch (const orvandel::Cancelled& cancelled) {
    if (leaving_ != Leaving::No) return std::nullopt;
    return PlainMessage(FromLocal(cancelled.what()));
  } catch (const std::exception& error) {
    return ErrorReport(FromLocal(error.what()));
  }
  return PlainMessage(result.empty() ? FromLocal(orvandel::messages::SuccessText(LocalPath(output)))
                                     : FromLocal(result));
}

QMessageBox::StandardButton TForm1::Show(const MessageRequest& message) {
  return services_.ShowMessage(this, message);
}
