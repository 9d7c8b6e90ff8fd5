#pragma once
// The dialog a long run shows: what is being written, how far it has got, and Cancel. Made
// hidden; the runner shows it once the run has taken longer than a moment.

#include <windows.h>

#include <functional>
#include <string>

namespace orvandel::ui {

class ProgressDialog {
 public:
  ProgressDialog(HWND owner, const std::string& output, std::function<void()> cancel);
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

// Shows `permille` thousandths done.
void ShowProgress(HWND dialog, int permille);

}  // namespace orvandel::ui
