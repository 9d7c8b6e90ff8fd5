#pragma once
// The components of the Windows TForm1: each child window carries its component's id, by which
// the window and its tests find it (GetDlgItem).

namespace orvandel::ui::win32 {

enum ControlId : int {
  Label1 = 101,
  Label2 = 102,
  Label3 = 103,
  Label4 = 104,
  Label5 = 105,
  Label6 = 106,
  Label7 = 107,
  Button1 = 201,
  Button2 = 202,
  Button3 = 203,
  Button4 = 204,
  BitBtn1 = 205,
  SpinEdit1 = 301,        // the edit box
  SpinEdit1Arrows = 302,  // its up-down control
  // Added to the design: the line under each source, a link to its details.
  SourceSummary1 = 401,
  SourceSummary2 = 402,
  SourceDays1 = 403,  // the days of source 1's summary, beside its line
};

// The door picture of BitBtn1, normal and disabled, as icon resources.
inline constexpr int kDoorIcon = 2;
inline constexpr int kDoorDisabledIcon = 3;
inline constexpr int kProgramIcon = 1;

}  // namespace orvandel::ui::win32
