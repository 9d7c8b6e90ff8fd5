#pragma once
// The desktop on Windows: the common file dialogs, MessageBoxW and the shell's "open" verb.

#include <windows.h>

#include <cstddef>

#include "FormServices.h"

namespace orvandel::ui {

// The window's own texts in the user's interface language (German or English): the language
// Windows itself speaks to the user, as its own dialogs do.
void ChooseDesktopLanguage();

class Win32Services final : public FormServices {
 public:
  // The window the dialogs and message boxes belong to (or the modal dialog of ours above it).
  void SetOwner(HWND owner) { owner_ = owner; }

  std::optional<std::string> ChooseFile(const FileChoice& choice) override;
  Answer ShowMessage(const Message& message) override;
  bool OpenUrl(const std::string& address) override;
  void ShowDetails(const Details& details, const DetailsHandler& act) override;
  // Over the dialog that asked for it (the details).
  void ShowWeather(const Weather& weather, const WeatherHandler& act) override;
  // Save Picture's PNG: drawn by the window's own painter at the picture's size (PicturePng).
  bool CanMakePng() override { return true; }
  std::optional<std::vector<std::byte>> MakePng(const plot::Picture& picture) override;
  std::string ApplicationTitle() override;
  std::string ConfirmationTitle() override;

 private:
  HWND owner_ = nullptr;
};

// The MessageBoxW flags of a message: its buttons, icon and default button.
UINT MessageBoxFlags(const Message& message);
// The common dialog's filter: name and pattern pairs, each ended by a NUL, the list by another.
std::wstring DialogFilter(const FileChoice& choice);

}  // namespace orvandel::ui
