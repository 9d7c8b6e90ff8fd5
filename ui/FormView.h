#pragma once
// What the window's steps see of the window: the captions that hold the paths and the web
// address, the year, which commands are enabled, and the way out.

#include <string>

namespace orvandel::ui {

enum class Control { Label2, Label4, Label7, Button3, Button4 };

class FormView {
 public:
  virtual ~FormView() = default;
  virtual std::string Caption(Control control) const = 0;
  // Shows a path in its label, which sizes itself to it.
  virtual void ShowPath(Control label, const std::string& path) = 0;
  virtual void SetEnabled(Control button, bool enabled) = 0;
  // The year field's value, corrected into its range first, as the field does on losing focus.
  virtual int Year() = 0;
  virtual void SetYearRange(int minimum, int maximum) = 0;
  virtual void SetYear(int year) = 0;
  virtual void CloseWindow() = 0;
  virtual void QuitProgram() = 0;
};

}  // namespace orvandel::ui
