#pragma once
// The main window as designed: each control's place at 96 DPI and its caption, written once for
// both windows and their tests. Where a face other than the designed one is in use, the places
// are where ControlPlaces starts from.

#include <span>
#include <string_view>

#include "ControlPlaces.h"

namespace orvandel::ui {

// The form and its controls, in the order they are declared; the summary lines come last.
// A path is cut short before SourceDays1 while that shows days.
enum class Designed {
  Form1,
  Label1,
  Label2,
  Button1,
  Label3,
  Button2,
  Label4,
  Button3,
  Button4,
  BitBtn1,
  SpinEdit1,
  Label6,
  Label5,
  Label7,
  SourceSummary1,
  SourceSummary2,
  SourceDays1,  // the days of source 1's summary, beside its line
};

struct ControlDesign {
  Designed control;
  std::string_view name;  // the control's name, as the toolkits know it
  Box place;              // the form's: on the screen; a control's: in the form's client area
  std::string_view caption;  // UTF-8; empty for the paths and summaries until a file is chosen
};

inline constexpr std::string_view kFontFace = "MS Sans Serif";
inline constexpr int kFontPixelHeight = 13;
inline constexpr int kLabelHeight = 16;
// The narrowest gap the design keeps between two controls side by side.
inline constexpr int kControlGap = 4;
// The year field as designed; at start the maximum and the value become the current year.
inline constexpr int kDesignedFirstYear = 2000;
inline constexpr int kDesignedLastYear = 2001;
// A picture's side on the exit button.
inline constexpr int kDoorSide = 16;

const ControlDesign& DesignOf(Designed control);

// Every entry, the form first.
std::span<const ControlDesign> FormDesign();

}  // namespace orvandel::ui
