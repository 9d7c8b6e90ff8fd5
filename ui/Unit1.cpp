#include "Unit1.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "BaseName.h"
#include "DoorIcon.h"
#include "FileIO.h"
#include "SourceSummary.h"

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
// face of the same widths (Arial's) keeps the captions inside their places; failing that, the
// system's own sans-serif.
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
  button->setAutoDefault(false);
  return button;
}

// Labels whose text the design did not know size themselves to it, from their designed place.
void ShowFitted(QLabel& label, const QString& text) {
  label.setText(text);
  label.resize(label.fontMetrics().horizontalAdvance(text), kLabelHeight);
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

MessageRequest PlainMessage(const QString& text) {
  return {QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok, QMessageBox::Ok};
}

MessageRequest ErrorReport(const QString& text) {
  return {QMessageBox::Critical, ApplicationTitle(), text, QMessageBox::Ok, QMessageBox::Ok};
}

MessageRequest LinkConfirmation(const QString& address) {
  return {
      QMessageBox::Question, QStringLiteral("Confirm"),
      QStringLiteral("Wollen Sie die Webseite ") + address + QStringLiteral(" in ihrem Browser aufrufen?"),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::NoButton};
}

// Only a web address goes to the browser, whatever the label was made to show.
bool IsWebAddress(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() && (url.scheme() == "https" || url.scheme() == "http");
}

}  // namespace

TForm1::TForm1(orvandel::ui::PlatformServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  CreateComponents();
  FormCreate();
}

void TForm1::CreateComponents() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Orvandel for WS-2300/WS-3600"));
  setFont(FormFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::Button));
  setPalette(colours);
  setAutoFillBackground(true);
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
  QPalette link = Label7->palette();
  link.setColor(QPalette::WindowText, Qt::blue);
  Label7->setPalette(link);
  Label7->setCursor(Qt::PointingHandCursor);

  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, Button4);
  setTabOrder(Button4, BitBtn1);
  setTabOrder(BitBtn1, SpinEdit1);

  // A line under each source's path, in the free space above the next designed control.
  orvandel::ui::AddSourceSummary(this, "SourceSummary1", {40, 64, 310, 16});
  orvandel::ui::AddSourceSummary(this, "SourceSummary2", {40, 128, 310, 16});

  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Label7, &orvandel::ui::LinkLabel::clicked, this, &TForm1::Label7Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
}

void TForm1::FormCreate() {
  ShowFitted(*Label2, QString());
  ShowFitted(*Label4, QString());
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
             [this](const QString& output, std::string& result) {
               orvandel::ConcatenateHistoryFiles(LocalPath(Label2->text()), LocalPath(Label4->text()),
                                                 LocalPath(output), result);
             });
}

void TForm1::Label7Click() {
  const QString address = Label7->text();
  if (Show(LinkConfirmation(address)) != QMessageBox::Yes) return;
  const QUrl url(address, QUrl::StrictMode);
  if (IsWebAddress(url)) services_.OpenUrl(url);
}

void TForm1::Button4Click() {
  RunCommand(
      orvandel::ui::BaseName(Label2->text()) + QString::number(SpinEdit1->value()) + QStringLiteral(".dat"),
      [this](const QString& output, std::string& result) {
        // Read again: the year in force when the operation starts.
        orvandel::ExtractHistoryYear(LocalPath(Label2->text()), LocalPath(output), SpinEdit1->value(),
                                     result);
      });
}

void TForm1::UpdateButtons() {
  const bool source1 = FileExistsAt(Label2->text());
  Button4->setEnabled(source1);
  Button3->setEnabled(source1 && FileExistsAt(Label4->text()));
}

void TForm1::ChooseSource(FileDialog& dialog, QLabel& pathLabel) {
  if (!dialog.Execute(services_, this)) return;
  ShowFitted(pathLabel, dialog.FileName());
  const char* summaryName = &pathLabel == Label2 ? "SourceSummary1" : "SourceSummary2";
  if (auto* summary = findChild<QLabel*>(QString::fromLatin1(summaryName), Qt::FindDirectChildrenOnly))
    summary->setText(orvandel::ui::SourceSummaryText(pathLabel.text()));
  UpdateButtons();
}

// The steps both commands share: propose a bare name, let the user choose, guard an existing
// file, run the operation and report its outcome. A failure part-way is reported here, so that
// it never reaches the event loop and the window stays usable.
void TForm1::RunCommand(const QString& proposedName, const Operation& operation) {
  SaveDialog1->SetFileName(proposedName);
  if (!SaveDialog1->Execute(services_, this)) return;
  const QString output = SaveDialog1->FileName();
  if (SomethingAt(output) && Show(OverwriteQuestion()) != QMessageBox::Yes) return;
  std::string result;
  try {
    operation(output, result);
  } catch (const std::exception& error) {
    Show(ErrorReport(FromLocal(error.what())));
    return;
  }
  Show(PlainMessage(result.empty() ? FromLocal(orvandel::messages::SuccessText(LocalPath(output)))
                                   : FromLocal(result)));
}

QMessageBox::StandardButton TForm1::Show(const MessageRequest& message) {
  return services_.ShowMessage(this, message);
}
