#pragma once
// The desktop on Windows: the common file dialogs, MessageBoxW and the shell's "open" verb.

#include <windows.h>

#include "FormServices.h"

namespace orvandel::ui {

class Win32Services final : public FormServices {
 public:
  // The window the dialogs and message boxes belong to.
  void SetOwner(HWND owner) { owner_ = owner; }

  std::optional<std::string> ChooseFile(const FileChoice& choice) override;
  Answer ShowMessage(const Message& message) override;
  bool OpenUrl(const std::string& address) override;
  // The Win32 dialog has no action buttons yet: `act` goes unused there.
  void ShowDetails(const Details& details, const DetailsHandler& act) override;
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
