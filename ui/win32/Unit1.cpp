#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

#include "ControlIds.h"
#include "Wide.h"

namespace win32 = orvandel::ui::win32;
using orvandel::ui::Control;
using orvandel::ui::Narrow;
using orvandel::ui::Widen;

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
constexpr RECT kFormGeometry{68, 219, 68 + 669, 219 + 219};  // the client area at 96 DPI
constexpr int kFontHeight = 13;
constexpr int kLabelHeight = 16;
constexpr int kDoorSide = 16;
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW;

enum class Kind { Label, PathLabel, Button, YearField };

struct Design {
  int id;
  Kind kind;
  RECT place;  // left, top, right, bottom at 96 DPI
  const wchar_t* caption;
};

constexpr RECT At(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// In tab order first (Button1 .. BitBtn1, SpinEdit1), since the order of creation is the order of
// tabbing; the labels take no focus.
const std::array kDesign = {
    Design{win32::Button1, Kind::Button, At(200, 16, 129, 25), L"Select File #1"},
    Design{win32::Button2, Kind::Button, At(200, 80, 129, 25), L"Select File #2"},
    Design{win32::Button3, Kind::Button, At(40, 144, 289, 25), L"Concatenate Files / Dateien verbinden"},
    Design{win32::Button4, Kind::Button, At(344, 16, 201, 25), L"Extract Year / Jahresdatei"},
    Design{win32::BitBtn1, Kind::Button, At(552, 144, 75, 25), L"Exit"},
    Design{win32::SpinEdit1, Kind::YearField, At(552, 16, 65, 26), L"2000"},
    Design{win32::Label1, Kind::Label, At(40, 22, 156, 16), L"Sourcefile-1 / Quelldatei-1:"},
    Design{win32::Label2, Kind::PathLabel, At(40, 48, 41, 16), L""},
    Design{win32::Label3, Kind::Label, At(40, 84, 156, 16), L"Sourcefile-2 / Quelldatei-2:"},
    Design{win32::Label4, Kind::PathLabel, At(40, 112, 41, 16), L""},
    Design{win32::Label6, Kind::Label, At(360, 72, 206, 16), L"Always BACKUP your original files!"},
    Design{win32::Label5, Kind::Label, At(360, 88, 233, 16), L"Orvandel Version v0.1 BETA"},
    Design{win32::Label7, Kind::PathLabel, At(376, 148, 144, 16), L""},
};

int IdOf(Control control) {
  switch (control) {
    case Control::Label2:
      return win32::Label2;
    case Control::Label4:
      return win32::Label4;
    case Control::Label7:
      return win32::Label7;
    case Control::Button3:
      return win32::Button3;
    case Control::Button4:
      return win32::Button4;
  }
  return 0;
}

std::wstring TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The width a caption takes in the control's font, in pixels.
int CaptionWidth(HWND control, HFONT font) {
  const std::wstring text = TextOf(control);
  HDC context = GetDC(control);
  const HGDIOBJ previous = SelectObject(context, font);
  SIZE extent{};
  GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(context, previous);
  ReleaseDC(control, context);
  return extent.cx;
}

void RegisterFormClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExW(instance, kWindowClass, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(win32::kProgramIcon), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  windowClass.hIconSm =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(win32::kProgramIcon), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);
}

}  // namespace

TForm1::TForm1(orvandel::ui::FormServices& services, orvandel::FileSystem* fileSystem)
    : steps_(*this, services, runner_, fileSystem) {
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterFormClass(instance, &TForm1::WindowProcedure);
  window_ = CreateWindowExW(0, kWindowClass, L"Orvandel for WS-2300/WS-3600", kFormStyle, kFormGeometry.left,
                            kFormGeometry.top, kFormGeometry.right - kFormGeometry.left,
                            kFormGeometry.bottom - kFormGeometry.top, nullptr, nullptr, instance, this);
  dpi_ = GetDpiForWindow(window_);
  // The designed size is the client area's; the frame around it is the platform's.
  RECT frame{0, 0, Scaled(kFormGeometry.right - kFormGeometry.left),
             Scaled(kFormGeometry.bottom - kFormGeometry.top)};
  AdjustWindowRectExForDpi(&frame, kFormStyle, FALSE, 0, dpi_);
  SetWindowPos(window_, nullptr, kFormGeometry.left, kFormGeometry.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  runner_.SetWindow(window_);
  CreateComponents();
  ApplyFont();
  SetDoorPicture();
  FormCreate();
}

TForm1::~TForm1() {
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);  // no more events for a form going away
    DestroyWindow(window_);
  }
  if (font_) DeleteObject(font_);
  if (door_) ImageList_Destroy(door_);
}

int TForm1::Scaled(int pixels) const {
  return MulDiv(pixels, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI);
}

void TForm1::CreateComponents() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  for (const Design& design : kDesign) {
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.id));
    switch (design.kind) {
      case Kind::Button:
        CreateWindowExW(0, WC_BUTTONW, design.caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                        0, 0, 0, window_, id, instance, nullptr);
        break;
      case Kind::YearField: {
        const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, design.caption,
                                          WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0,
                                          window_, id, instance, nullptr);
        CreateWindowExW(
            0, UPDOWN_CLASSW, nullptr,
            WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0,
            0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(win32::SpinEdit1Arrows)), instance,
            nullptr);
        SendMessageW(Component(win32::SpinEdit1Arrows), UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
        break;
      }
      case Kind::Label:
      case Kind::PathLabel:
        // SS_NOPREFIX: an "&" in a path is a character, not a mnemonic.
        CreateWindowExW(0, WC_STATICW, design.caption,
                        WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_NOTIFY, 0, 0, 0, 0, window_, id,
                        instance, nullptr);
        break;
    }
  }
  SetWindowTextW(Component(win32::Label7), Widen(orvandel::ui::kWebAddress).c_str());
  SetYearRange(2000, 2001);
  SetYear(2000);
}

// The designed face at the designed height, scaled to the monitor. Where the platform lacks the
// face, its font mapper picks the nearest one.
void TForm1::ApplyFont() {
  const HFONT previous = font_;
  font_ = CreateFontW(-Scaled(kFontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                      L"MS Sans Serif");
  for (const Design& design : kDesign)
    SendMessageW(Component(design.id), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  if (previous) DeleteObject(previous);
  Layout();
}

// The door, normal and disabled, at the monitor's size, left of the caption.
void TForm1::SetDoorPicture() {
  const int side = Scaled(kDoorSide);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const HIMAGELIST previous = door_;
  door_ = ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, 6, 0);
  const auto load = [&](int resource) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(resource), IMAGE_ICON, side, side, 0));
  };
  const HICON normal = load(win32::kDoorIcon);
  const HICON disabled = load(win32::kDoorDisabledIcon);
  // One picture per button state: normal, hot, pressed, disabled, default, focused.
  for (const HICON icon : {normal, normal, normal, disabled, normal, normal}) ImageList_AddIcon(door_, icon);
  DestroyIcon(normal);
  DestroyIcon(disabled);
  BUTTON_IMAGELIST images{door_, {Scaled(4), 0, 0, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
  SendMessageW(Component(win32::BitBtn1), BCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&images));
  if (previous) ImageList_Destroy(previous);
}

// Every control at its designed place, scaled; labels as wide as their captions, never narrower
// than designed unless they show a path, which starts empty.
void TForm1::Layout() {
  for (const Design& design : kDesign) {
    const HWND control = Component(design.id);
    int width = Scaled(design.place.right - design.place.left);
    int height = Scaled(design.place.bottom - design.place.top);
    if (design.kind == Kind::PathLabel) width = CaptionWidth(control, font_);
    if (design.kind == Kind::Label) width = std::max(width, CaptionWidth(control, font_));
    if (design.kind != Kind::Button && design.kind != Kind::YearField) height = Scaled(kLabelHeight);
    MoveWindow(control, Scaled(design.place.left), Scaled(design.place.top), width, height, TRUE);
    // The arrows sit inside the field's designed width.
    if (design.kind == Kind::YearField) {
      SendMessageW(Component(win32::SpinEdit1Arrows), UDM_SETBUDDY, reinterpret_cast<WPARAM>(control), 0);
    }
  }
}

void TForm1::FormCreate() { steps_.FormCreate(); }
void TForm1::BitBtn1Click() { steps_.BitBtn1Click(); }
void TForm1::Button1Click() { steps_.Button1Click(); }
void TForm1::Button2Click() { steps_.Button2Click(); }
void TForm1::Button3Click() { steps_.Button3Click(); }
void TForm1::Label7Click() { steps_.Label7Click(); }
void TForm1::Button4Click() { steps_.Button4Click(); }
void TForm1::UpdateButtons() { steps_.UpdateButtons(); }

void TForm1::OnCommand(int id, int notification) {
  if (id == win32::SpinEdit1) {
    if (notification == EN_KILLFOCUS) CorrectYear();
    return;
  }
  if (id == win32::Label7) {
    if (notification == STN_CLICKED) Label7Click();
    return;
  }
  if (notification != BN_CLICKED) return;
  switch (id) {
    case win32::Button1:
      Button1Click();
      break;
    case win32::Button2:
      Button2Click();
      break;
    case win32::Button3:
      Button3Click();
      break;
    case win32::Button4:
      Button4Click();
      break;
    case win32::BitBtn1:
      BitBtn1Click();
      break;
    default:
      break;
  }
}

LRESULT CALLBACK TForm1::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return form ? form->Handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TForm1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_CTLCOLORSTATIC: {
      const auto context = reinterpret_cast<HDC>(wParam);
      SetBkMode(context, TRANSPARENT);
      SetTextColor(context, reinterpret_cast<HWND>(lParam) == Component(win32::Label7)
                                ? kLinkColour
                                : GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == Component(win32::Label7)) {
        SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
        return TRUE;
      }
      break;
    case WM_DPICHANGED: {
      dpi_ = HIWORD(wParam);
      ApplyFont();
      SetDoorPicture();
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      if (steps_.CloseRequested()) DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      PostQuitMessage(0);  // the main window: the program ends with it
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

std::string TForm1::Caption(Control control) const { return Narrow(TextOf(Component(IdOf(control)))); }

void TForm1::ShowPath(Control label, const std::string& path) {
  SetWindowTextW(Component(IdOf(label)), Widen(path).c_str());
  Layout();
}

void TForm1::SetEnabled(Control button, bool enabled) { EnableWindow(Component(IdOf(button)), enabled); }

void TForm1::CorrectYear() {
  const int year =
      orvandel::ui::CorrectedYear(Narrow(TextOf(Component(win32::SpinEdit1))), yearMinimum_, yearMaximum_);
  SetYear(year);
}

int TForm1::Year() {
  CorrectYear();
  return static_cast<int>(SendMessageW(Component(win32::SpinEdit1Arrows), UDM_GETPOS32, 0, 0));
}

void TForm1::SetYearRange(int minimum, int maximum) {
  yearMinimum_ = minimum;
  yearMaximum_ = maximum;
  SendMessageW(Component(win32::SpinEdit1Arrows), UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
}

void TForm1::SetYear(int year) {
  SendMessageW(Component(win32::SpinEdit1Arrows), UDM_SETPOS32, 0, year);
  SetWindowTextW(Component(win32::SpinEdit1), std::to_wstring(year).c_str());
}

void TForm1::CloseWindow() {
  if (window_) DestroyWindow(window_);
}

void TForm1::QuitProgram() { PostQuitMessage(0); }
