/*
 * Turns the form's requests into Win32 calls and their results back into the form's own types.
 * Text goes out through Widen and a chosen path comes back through Narrow, so callers handle only
 * std::string. The file dialogs, message boxes, shell call and modal dialogs take their owner from
 * ModalTop(owner_), worked out anew at each call, so SetOwner should come before them. The small
 * flag functions at the top feed MessageBoxFlags, which ShowMessage uses, and DialogFilter serves
 * ChooseFile.
 */
#include "Win32Services.h"

#include <commdlg.h>
#include <shellapi.h>

#include <vector>

#include "DetailsDialog.h"
#include "WeatherDialog.h"
#include "ModalOwner.h"
#include "PicturePng.h"
#include "Wide.h"
#include "WindowLanguage.h"

namespace orvandel::ui {
namespace {

// Counted in wchar_t with the closing NUL, so the longest path that fits has 32767 of them.
constexpr std::size_t kLongestPath = 32768;

// Ok leaves the switch for the last return, so a value outside the enumeration also gets a plain
// OK box.
UINT ButtonFlags(Message::Buttons buttons) {
  switch (buttons) {
    case Message::Buttons::YesNo:
      return MB_YESNO;
    case Message::Buttons::YesNoCancel:
      return MB_YESNOCANCEL;
    case Message::Buttons::OkCancel:
      return MB_OKCANCEL;
    case Message::Buttons::Ok:
      break;
  }
  return MB_OK;
}

UINT IconFlags(Message::Icon icon) {
  switch (icon) {
    case Message::Icon::Question:
      return MB_ICONQUESTION;
    case Message::Icon::Warning:
      return MB_ICONWARNING;
    case Message::Icon::Error:
      return MB_ICONERROR;
    case Message::Icon::None:
      break;
  }
  return 0;
}

// The default button by its place among the box's buttons: Yes, No, Cancel, or OK, Cancel.
UINT DefaultFlags(Answer answer, Message::Buttons buttons) {
  switch (answer) {
    case Answer::No:
      return MB_DEFBUTTON2;
    case Answer::Cancel:
      // Cancel stands second in OK, Cancel but third in Yes, No, Cancel, so the answer alone does
      // not settle its place.
      return buttons == Message::Buttons::OkCancel ? MB_DEFBUTTON2 : MB_DEFBUTTON3;
    default:
      return MB_DEFBUTTON1;
  }
}

// MessageBoxW returns 0 when it fails, which comes out as None and not as one of the user's
// answers.
Answer FromResult(int result) {
  switch (result) {
    case IDOK:
      return Answer::Ok;
    case IDYES:
      return Answer::Yes;
    case IDNO:
      return Answer::No;
    case IDCANCEL:
      return Answer::Cancel;
    default:
      return Answer::None;
  }
}

}  // namespace

// Buttons, icon and default button occupy separate bits, so they combine with OR: YesNoCancel,
// Warning and a default of No give 0x3 | 0x30 | 0x100 = 0x133.
UINT MessageBoxFlags(const Message& message) {
  return ButtonFlags(message.buttons) | IconFlags(message.icon) | DefaultFlags(message.defaultButton, message.buttons);
}

// A single filter "Pictures" with "*.png" becomes "Pictures\0*.png\0\0". An empty list stays an
// empty string, which ChooseFile hands on as a null filter.
std::wstring DialogFilter(const FileChoice& choice) {
  std::wstring filter;
  for (const FileFilter& each : choice.filters) {
    filter +=
        Widen(each.name) + L'\0' + (each.pattern == "*" ? std::wstring(L"*.*") : Widen(each.pattern)) + L'\0';
  }
  return filter.empty() ? filter : filter + L'\0';
}

std::optional<std::string> Win32Services::ChooseFile(const FileChoice& choice) {
  const bool save = choice.mode == FileChoice::Mode::Save;
  std::vector<wchar_t> file(kLongestPath, L'\0');
  const std::wstring start = Widen(choice.fileName);
  // A proposed name that is too long is cut one short of the buffer, so the last element stays
  // NUL.
  std::copy(start.begin(), start.begin() + std::min(start.size(), file.size() - 1), file.begin());
  const std::wstring filter = DialogFilter(choice);
  const std::wstring extension = Widen(choice.defaultExtension);
  const std::wstring directory = Widen(choice.directory);

  // The structure only points at the strings and the buffer above, so they must live until the
  // dialog returns.
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = ModalTop(owner_);
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = directory.empty() ? nullptr : directory.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // The window asks about overwriting itself, after the dialog has closed.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR |
                 (save ? OFN_PATHMUSTEXIST : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  const BOOL confirmed = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  // Cancelling and a dialog error both return FALSE, and the caller sees nullopt for either.
  if (!confirmed) return std::nullopt;
  return Narrow(file.data());
}

Answer Win32Services::ShowMessage(const Message& message) {
  return FromResult(MessageBoxW(ModalTop(owner_), Widen(message.text).c_str(), Widen(message.title).c_str(),
                                MessageBoxFlags(message)));
}

bool Win32Services::OpenUrl(const std::string& address) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(ModalTop(owner_), L"open", Widen(address).c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED));
  return result > 32;  // the shell's way of saying it worked
}

void Win32Services::ShowDetails(const Details& details, const DetailsHandler& act) {
  DetailsDialog dialog(ModalTop(owner_), details, act);
  dialog.RunModal();
}

void Win32Services::ShowWeather(const Weather& weather, const WeatherHandler& act) {
  WeatherDialog dialog(ModalTop(owner_), weather, act);
  dialog.RunModal();
}

std::optional<std::vector<std::byte>> Win32Services::MakePng(const plot::Picture& picture) {
  return PictureAsPng(picture);
}

std::string Win32Services::ApplicationTitle() { return "Orvandel"; }

// PRIMARYLANGID drops the regional part, so Austrian and Swiss German count as German too.
void ChooseDesktopLanguage() { ChooseLanguage(PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN ? "de" : "en"); }

// The platform's own word for a confirmation, in the user's language where we know it.
std::string Win32Services::ConfirmationTitle() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN ? "Bestätigung" : "Confirm";
}

}  // namespace orvandel::ui
