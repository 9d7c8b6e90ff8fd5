/*
 * Translates between the plain types the window's steps use and Qt's, with text crossing as UTF-8.
 * Files, messages and addresses are passed on to PlatformServices, while the details and weather
 * dialogs are built here and run until they close. PNG bytes are made in memory from the same
 * painter that draws on screen.
 */
#include "QtFormServices.h"

#include <QApplication>

#include <QBuffer>
#include <QGuiApplication>
#include <span>

#include "ConfirmationTitle.h"
#include "DetailsDialog.h"
#include "WeatherDialog.h"
#include "FileDialog.h"
#include "PicturePainter.h"

namespace orvandel::ui {
namespace {

QMessageBox::Icon QtIcon(Message::Icon icon) {
  switch (icon) {
    case Message::Icon::Question:
      return QMessageBox::Question;
    case Message::Icon::Warning:
      return QMessageBox::Warning;
    case Message::Icon::Error:
      return QMessageBox::Critical;
    case Message::Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// Ok is the fallback, so a box has at least one button to close it with.
QMessageBox::StandardButtons QtButtons(Message::Buttons buttons) {
  switch (buttons) {
    case Message::Buttons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case Message::Buttons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Message::Buttons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case Message::Buttons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

// None becomes NoButton, which QtPlatformServices::ShowMessage takes as no default asked for,
// leaving the choice to QMessageBox.
QMessageBox::StandardButton QtButton(Answer answer) {
  switch (answer) {
    case Answer::Ok:
      return QMessageBox::Ok;
    case Answer::Yes:
      return QMessageBox::Yes;
    case Answer::No:
      return QMessageBox::No;
    case Answer::Cancel:
      return QMessageBox::Cancel;
    case Answer::None:
      break;
  }
  return QMessageBox::NoButton;
}

// The way back from QtButton for the four buttons QtButtons can offer; whatever else Qt reports
// counts as None.
Answer FromQt(QMessageBox::StandardButton button) {
  switch (button) {
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    case QMessageBox::Cancel:
      return Answer::Cancel;
    default:
      return Answer::None;
  }
}

}  // namespace

std::optional<std::string> QtFormServices::ChooseFile(const FileChoice& choice) {
  const std::optional<QString> chosen = services_.ChooseFile(&owner_, QtDialogOptions(choice));
  // No choice stays distinct from a chosen path: the caller gets an empty optional, not an empty
  // string.
  if (!chosen) return std::nullopt;
  return chosen->toStdString();
}

Answer QtFormServices::ShowMessage(const Message& message) {
  return FromQt(services_.ShowMessage(
      &owner_,
      {QtIcon(message.icon), QString::fromStdString(message.title), QString::fromStdString(message.text),
       QtButtons(message.buttons), QtButton(message.defaultButton)}));
}

bool QtFormServices::OpenUrl(const std::string& address) {
  // Strict parsing makes a malformed address an invalid QUrl, where Qt's default mode would try to
  // mend it.
  return services_.OpenUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

void QtFormServices::ShowDetails(const Details& details, const DetailsHandler& act) {
  DetailsDialog dialog(details, act, &owner_);
  // Blocks until the dialog closes, so the references to details and act hold for as long as it is
  // open.
  dialog.exec();
}

void QtFormServices::ShowWeather(const Weather& weather, const WeatherHandler& act) {
  // Asked from the details, this finds the DetailsDialog whose exec() is still running; with no
  // modal dialog open, the window is the parent.
  QWidget* over = QApplication::activeModalWidget();
  WeatherDialog dialog(weather, act, over ? over : &owner_);
  dialog.exec();
}

bool QtFormServices::CanMakePng() { return true; }

std::optional<std::vector<std::byte>> QtFormServices::MakePng(const plot::Picture& picture) {
  const QImage image = RenderPicture(picture);
  QByteArray encoded;
  QBuffer buffer(&encoded);
  // The image is null when the picture has no width or height or its memory could not be had. The
  // buffer must be open before save() writes to it.
  if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
    return std::nullopt;
  // The span only points into encoded, which goes when the function returns, so the bytes are
  // copied out.
  const auto bytes = std::as_bytes(std::span(encoded.constData(), static_cast<std::size_t>(encoded.size())));
  return std::vector<std::byte>(bytes.begin(), bytes.end());
}

std::string QtFormServices::ApplicationTitle() {
  return QGuiApplication::applicationDisplayName().toStdString();
}

std::string QtFormServices::ConfirmationTitle() {
  // Qualified because the plain name would find this member, which takes no locale.
  return orvandel::ui::ConfirmationTitle(QLocale()).toStdString();
}

}  // namespace orvandel::ui
