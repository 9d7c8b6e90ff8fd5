#pragma once
// The dialog a long run shows: what runs and on which file, how far it has got, and Cancel. Made
// hidden; the runner shows it once the run has taken longer than a moment.

#include <windows.h>

#include <functional>
#include <string>

#include "OperationRunner.h"

namespace orvandel::ui {

class ProgressDialog {
 public:
  // The ids of its children, for its tests.
  static constexpr int kAction = 12;
  static constexpr int kFile = 13;

  ProgressDialog(HWND owner, const RunDescription& description, std::function<void()> cancel);
  ~ProgressDialog();
  ProgressDialog(const ProgressDialog&) = delete;
  ProgressDialog& operator=(const ProgressDialog&) = delete;

  HWND Handle() const { return dialog_; }

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  std::function<void()> cancel_;
  HWND dialog_ = nullptr;
  HFONT font_ = nullptr;
};

// The platform's own caption of a Cancel button, in the user's language, as its message boxes show.
std::wstring SystemCancelCaption();
// The same for any of the message boxes' buttons (IDOK, IDCANCEL, IDCLOSE...).
std::wstring SystemButtonCaption(int button, const wchar_t* fallback);
// Shows `permille` thousandths done.
void ShowProgress(HWND dialog, int permille);

}  // namespace orvandel::ui
