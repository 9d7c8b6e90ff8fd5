#include "Unit1.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "CentredEdit.h"
#include "ControlIds.h"
#include "ControlText.h"
#include "ControlPlaces.h"
#include "DialogParts.h"
#include "FormDesign.h"
#include "LinkControl.h"
#include "ShortenedPath.h"
#include "SourceSummaryLine.h"
#include "Wide.h"

namespace win32 = orvandel::ui::win32;
using orvandel::ui::Control;
using orvandel::ui::Narrow;
using orvandel::ui::TextExtent;
using orvandel::ui::TextOf;
using orvandel::ui::Widen;

// What the design says of each control; named here for the form's own helpers.
enum class ControlKind { Label, PathLabel, Link, SummaryLink, SummaryDays, Button, YearField };

// How each designed control is made here; its place and caption are the design's (FormDesign).
struct ControlMaking {
  int id;
  ControlKind kind;
  orvandel::ui::Designed design;
};

namespace {

constexpr wchar_t kWindowClass[] = L"TForm1";
using orvandel::ui::Designed;
using orvandel::ui::DesignOf;
using orvandel::ui::kControlGap;
using orvandel::ui::kDoorSide;
using orvandel::ui::kLabelHeight;
const orvandel::ui::Box kFormGeometry = DesignOf(Designed::Form1).place;  // the client area at 96 DPI
// A push button's frame and the room it keeps around its caption, each side.
constexpr int kButtonPadding = 8;
constexpr int kDoorSpacing = 4;
constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr DWORD kFormStyle = WS_OVERLAPPEDWINDOW;

// In tab order first (Button1 .. SpinEdit1 and the links), since the order of creation is the
// order of tabbing; each summary link follows its row's button, the web link comes last; the
// other labels take no focus.
constexpr std::array kMaking = {
    ControlMaking{win32::Button1, ControlKind::Button, Designed::Button1},
    ControlMaking{win32::SourceSummary1, ControlKind::SummaryLink, Designed::SourceSummary1},
    ControlMaking{win32::Button2, ControlKind::Button, Designed::Button2},
    ControlMaking{win32::SourceSummary2, ControlKind::SummaryLink, Designed::SourceSummary2},
    ControlMaking{win32::Button3, ControlKind::Button, Designed::Button3},
    ControlMaking{win32::Button4, ControlKind::Button, Designed::Button4},
    ControlMaking{win32::BitBtn1, ControlKind::Button, Designed::BitBtn1},
    ControlMaking{win32::SpinEdit1, ControlKind::YearField, Designed::SpinEdit1},
    ControlMaking{win32::Label7, ControlKind::Link, Designed::Label7},
    ControlMaking{win32::Label1, ControlKind::Label, Designed::Label1},
    ControlMaking{win32::Label2, ControlKind::PathLabel, Designed::Label2},
    ControlMaking{win32::Label3, ControlKind::Label, Designed::Label3},
    ControlMaking{win32::Label4, ControlKind::PathLabel, Designed::Label4},
    ControlMaking{win32::Label6, ControlKind::Label, Designed::Label6},
    ControlMaking{win32::Label5, ControlKind::Label, Designed::Label5},
    ControlMaking{win32::SourceDays1, ControlKind::SummaryDays, Designed::SourceDays1},
};

// Posted by a summary pass that has news.
constexpr UINT kSummaryPassNews = WM_APP + 1;

// The controls whose places the design fixes: the paths and summaries follow their rows.
bool IsDesignedPlace(ControlKind kind) {
  return kind != ControlKind::PathLabel && kind != ControlKind::SummaryLink && kind != ControlKind::SummaryDays;
}

bool IsLink(int id) { return id == win32::Label7 || id == win32::SourceSummary1 || id == win32::SourceSummary2; }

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

// The width a caption takes in the control's font, in pixels.
int CaptionWidth(HWND control, HFONT font) { return TextExtent(control, font, TextOf(control)).cx; }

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
    : steps_(*this, services, runner_, fileSystem),
      fileSystem_(fileSystem),
      pass1_([this] { PostMessageW(window_, kSummaryPassNews, 0, 0); }),
      pass2_([this] { PostMessageW(window_, kSummaryPassNews, 0, 0); }) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                                    ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterFormClass(instance, &TForm1::WindowProcedure);
  window_ = CreateWindowExW(0, kWindowClass, Widen(DesignOf(Designed::Form1).caption).c_str(), kFormStyle, kFormGeometry.left,
                            kFormGeometry.top, kFormGeometry.width,
                            kFormGeometry.height, nullptr, nullptr, instance, this);
  dpi_ = GetDpiForWindow(window_);
  // The designed size is the client area's; the frame around it is the platform's.
  RECT frame{0, 0, Scaled(kFormGeometry.width),
             Scaled(kFormGeometry.height)};
  AdjustWindowRectExForDpi(&frame, kFormStyle, FALSE, 0, dpi_);
  SetWindowPos(window_, nullptr, kFormGeometry.left, kFormGeometry.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
  runner_.SetWindow(window_);
  CreateComponents();
  ApplyFont();
  SetDoorPicture();
  DragAcceptFiles(window_, TRUE);
  FormCreate();
}

TForm1::~TForm1() {
  // The tooltips first: the form owns them, and once it is gone their handle may name another window.
  if (tips_) DestroyWindow(tips_);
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
  for (const ControlMaking& design : kMaking) {
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(design.id));
    const std::wstring caption = Widen(DesignOf(design.design).caption);
    switch (design.kind) {
      case ControlKind::Button:
        CreateWindowExW(0, WC_BUTTONW, caption.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0,
                        0, 0, 0, window_, id, instance, nullptr);
        break;
      case ControlKind::YearField: {
        const HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, caption.c_str(),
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
      case ControlKind::Label:
      case ControlKind::PathLabel:
      case ControlKind::Link:
      case ControlKind::SummaryLink:
      case ControlKind::SummaryDays: {
        // SS_NOPREFIX: an "&" in a path is a character, not a mnemonic.
        const bool link = design.kind == ControlKind::Link || design.kind == ControlKind::SummaryLink;
        const HWND label = CreateWindowExW(0, WC_STATICW, caption.c_str(),
                                           WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_NOTIFY |
                                               (design.kind == ControlKind::Link ? WS_TABSTOP : 0) |
                                               // A path is drawn by the form (DrawPath).
                                               (design.kind == ControlKind::PathLabel ? SS_OWNERDRAW : 0),
                                           0, 0, 0, 0, window_, id, instance, nullptr);
        if (link) orvandel::ui::MakeKeyboardLink(label);
        break;
      }
    }
  }
  orvandel::ui::CentreEditText(Component(win32::SpinEdit1));
  // The whole of a summary that had to be cut short, as its tooltip.
  tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0,
                          0, 0, window_, nullptr, instance, nullptr);
  for (const int id : {win32::SourceSummary1, win32::SourceSummary2, win32::SourceDays1, win32::Label2, win32::Label4}) {
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(Component(id));
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SetYearRange(orvandel::ui::kDesignedFirstYear, orvandel::ui::kDesignedLastYear);
  SetYear(orvandel::ui::kDesignedFirstYear);
}

// The designed face at the designed height, scaled to the monitor. Where the platform lacks the
// face, its font mapper picks the nearest one.
void TForm1::ApplyFont() {
  const HFONT previous = font_;
  const std::wstring face = Widen(orvandel::ui::kFontFace);
  font_ = CreateFontW(-Scaled(orvandel::ui::kFontPixelHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                      face.c_str());
  for (const ControlMaking& design : kMaking)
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

// Every control at its designed place, scaled; a label as wide as its caption and a button as
// wide as its caption needs, never narrower than designed, and what lies to the right of one that
// grew moved clear of it. A path starts empty and is as wide as it is; a summary runs from under
// its path to just before the notes on the right.
void TForm1::Layout() {
  std::vector<const ControlMaking*> designed;
  std::vector<orvandel::ui::ControlPlace> controls;
  for (const ControlMaking& design : kMaking) {
    if (!IsDesignedPlace(design.kind)) continue;
    designed.push_back(&design);
    controls.push_back({ScaledBox(DesignOf(design.design).place), NeededWidth(design), NeededHeight(design)});
  }
  const std::vector<orvandel::ui::Box> places = orvandel::ui::KeepCaptionsClear(controls, Scaled(kControlGap));
  for (std::size_t i = 0; i < places.size(); ++i) {
    const orvandel::ui::Box& place = places[i];
    MoveWindow(Component(designed[i]->id), place.left, place.top, place.width, place.height, TRUE);
  }
  const int labelHeight = std::max(Scaled(kLabelHeight), static_cast<int>(TextExtent(window_, font_, L"Ag").cy));
  RECT form{};
  GetClientRect(window_, &form);
  // Source 1's days above the notes, up to the margin (as wide as the left one).
  const RECT notes = PlaceOf(win32::Label6);
  const int margin = Scaled(DesignOf(Designed::Label1).place.left);
  const orvandel::ui::Box days{notes.left, notes.top - labelHeight,
                               std::max<int>(0, std::max<int>(form.right, Scaled(kFormGeometry.width)) - margin - notes.left),
                               labelHeight};
  MoveWindow(Component(win32::SourceDays1), days.left, days.top, days.width, days.height, TRUE);
  FitDays();
  for (const ControlMaking& design : kMaking) {
    const HWND control = Component(design.id);
    if (design.kind == ControlKind::PathLabel) {
      // As wide as the path, up to the form's right margin (as wide as its left one), or for
      // source 1 up to its days while they show.
      const orvandel::ui::Box& place = DesignOf(design.design).place;
      const int left = Scaled(place.left);
      orvandel::ui::Box path{left, Scaled(place.top),
                             std::min(CaptionWidth(control, font_), std::max<int>(0, form.right - 2 * left)), labelHeight};
      if (design.id == win32::Label2 && !days1_.empty())
        path = orvandel::ui::CutShortBefore(path, std::span(&days, 1), Scaled(kControlGap));
      MoveWindow(control, path.left, path.top, path.width, path.height, TRUE);
    }
  }
  // Each summary runs from under its path to just before the first control to its right (the
  // notes beside the first row), or to the form's margin.
  RECT client{};
  GetClientRect(window_, &client);
  for (const auto& [summary, path, design] :
       {std::tuple{win32::SourceSummary1, win32::Label2, Designed::SourceSummary1},
        std::tuple{win32::SourceSummary2, win32::Label4, Designed::SourceSummary2}}) {
    const int left = Scaled(DesignOf(design).place.left);
    const int top = PlaceOf(path).top + Scaled(kLabelHeight);
    const int right = std::max<int>(client.right, Scaled(kFormGeometry.width)) - left;
    const orvandel::ui::Box line =
        orvandel::ui::CutShortBefore({left, top, right - left, labelHeight}, places, Scaled(kControlGap));
    MoveWindow(Component(summary), line.left, line.top, line.width, line.height, TRUE);
    FitSummary(summary);
  }
  // The arrows sit inside the field's width.
  SendMessageW(Component(win32::SpinEdit1Arrows), UDM_SETBUDDY,
               reinterpret_cast<WPARAM>(Component(win32::SpinEdit1)), 0);
  GrowToFit(orvandel::ui::Spread(controls, places));
}

orvandel::ui::Box TForm1::ScaledBox(const orvandel::ui::Box& place) const {
  return {Scaled(place.left), Scaled(place.top), Scaled(place.width), Scaled(place.height)};
}

int TForm1::NeededWidth(const ControlMaking& design) const {
  const HWND control = Component(design.id);
  switch (design.kind) {
    case ControlKind::Label:
    case ControlKind::Link:
      return CaptionWidth(control, font_);
    case ControlKind::Button: {
      int needed = CaptionWidth(control, font_) + 2 * Scaled(kButtonPadding);
      if (design.id == win32::BitBtn1) needed += Scaled(kDoorSide) + 2 * Scaled(kDoorSpacing);
      return needed;
    }
    default:
      return 0;
  }
}

int TForm1::NeededHeight(const ControlMaking& design) const {
  const int text = TextExtent(window_, font_, L"Ag").cy;
  switch (design.kind) {
    case ControlKind::Label:
    case ControlKind::Link:
      return std::max(Scaled(kLabelHeight), text);
    case ControlKind::Button:
      return text + Scaled(kButtonPadding);
    default:
      return 0;
  }
}

// A control's place in the form's client area.
RECT TForm1::PlaceOf(int id) const {
  RECT place{};
  GetWindowRect(Component(id), &place);
  MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// The form's client area grows by what the controls spread past the design, never shrinks.
void TForm1::GrowToFit(const orvandel::ui::Box& spread) {
  const int width = Scaled(kFormGeometry.width) + spread.width;
  const int height = Scaled(kFormGeometry.height) + spread.height;
  RECT client{};
  GetClientRect(window_, &client);
  if (client.right >= width && client.bottom >= height) return;
  RECT frame{0, 0, std::max<int>(width, client.right), std::max<int>(height, client.bottom)};
  AdjustWindowRectExForDpi(&frame, kFormStyle, FALSE, 0, dpi_);
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The summary as it fits its line, and its whole text as the tooltip when it had to be cut.
void TForm1::FitSummary(int id) {
  const std::string& summary = id == win32::SourceSummary1 ? summaries_[0] : summaries_[1];
  const HWND control = Component(id);
  std::string line;
  if (!summary.empty()) {
    RECT area{};
    GetClientRect(control, &area);
    line = orvandel::ui::FittedSummary(summary, orvandel::ui::kDetailsTail, area.right, [&](std::string_view text) {
      return static_cast<int>(TextExtent(control, font_, Widen(text)).cx);
    });
  }
  SetWindowTextW(control, Widen(line).c_str());
  // Reachable with Tab only once there is a file whose details it shows.
  const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
  SetWindowLongPtrW(control, GWL_STYLE, summary.empty() ? style & ~WS_TABSTOP : style | WS_TABSTOP);
  const std::wstring tip = line == summary + std::string(orvandel::ui::kDetailsTail) ? L"" : Widen(summary);
  SetTip(control, tip);
  InvalidateRect(control, nullptr, TRUE);
}

// The tooltip `control` shows; none when `tip` is empty.
void TForm1::SetTip(HWND control, const std::wstring& tip) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(tip.c_str());
  SendMessageW(tips_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// Cut short with "…" where the clusters run past the margin, and whole as the tooltip then.
void TForm1::FitDays() {
  const HWND control = Component(win32::SourceDays1);
  RECT area{};
  GetClientRect(control, &area);
  const std::string line = days1_.empty() ? std::string()
                                          : orvandel::ui::FittedSummary(days1_, "", area.right, [&](std::string_view text) {
                                              return static_cast<int>(TextExtent(control, font_, Widen(text)).cx);
                                            });
  SetWindowTextW(control, Widen(line).c_str());
  const std::wstring tip = line == days1_ ? L"" : Widen(days1_);
  SetTip(control, tip);
  InvalidateRect(control, nullptr, TRUE);
}

void TForm1::ShowSummaryLine(orvandel::ui::FormSteps::Source source, const std::string& line) {
  if (source == orvandel::ui::FormSteps::Source::Second) {
    summaries_[1] = line;
    FitSummary(win32::SourceSummary2);
    return;
  }
  const RECT before = PlaceOf(win32::Label2);
  const orvandel::ui::SummaryParts parts = orvandel::ui::SplitSummary(line);
  summaries_[0] = parts.head;
  days1_ = parts.days;
  Layout();
  RedrawWindow(window_, &before, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm1::ShowPassedSummaries() {
  using Source = orvandel::ui::FormSteps::Source;
  if (const std::optional<std::string> line = pass1_.Take()) ShowSummaryLine(Source::First, *line);
  if (const std::optional<std::string> line = pass2_.Take()) ShowSummaryLine(Source::Second, *line);
}

// A source's path, shortened in the middle where it is wider than its label, its file name whole.
// Drawn here, not by the system's path ellipsis: the text stays the whole path the steps read.
void TForm1::DrawPath(const DRAWITEMSTRUCT& item) const {
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  const HWND label = item.hwndItem;
  const std::string shown = orvandel::ui::ShortenedPath(
      orvandel::ui::Narrow(TextOf(label)), item.rcItem.right - item.rcItem.left,
      [&](std::string_view text) { return static_cast<int>(TextExtent(label, font_, Widen(text)).cx); });
  const HGDIOBJ previous = SelectObject(item.hDC, font_);
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(COLOR_WINDOWTEXT));
  RECT place = item.rcItem;
  const std::wstring text = Widen(shown);
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &place, DT_SINGLELINE | DT_NOPREFIX | DT_LEFT);
  SelectObject(item.hDC, previous);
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
  if (id == win32::SourceSummary1 || id == win32::SourceSummary2) {
    if (notification == STN_CLICKED) {
      steps_.SummaryClick(id == win32::SourceSummary1 ? orvandel::ui::FormSteps::Source::First
                                                      : orvandel::ui::FormSteps::Source::Second);
    }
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
    case kSummaryPassNews:
      ShowPassedSummaries();
      return 0;
    case WM_DRAWITEM:
      DrawPath(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      const auto context = reinterpret_cast<HDC>(wParam);
      SetBkMode(context, TRANSPARENT);
      SetTextColor(context, IsLink(GetDlgCtrlID(reinterpret_cast<HWND>(lParam))) ? kLinkColour
                                                                                : GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_SETCURSOR:
      if (IsLink(GetDlgCtrlID(reinterpret_cast<HWND>(wParam))) && GetWindowTextLengthW(reinterpret_cast<HWND>(wParam)) > 0) {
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
    case WM_ACTIVATE:
      KeepFocus(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_DROPFILES:
      DropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;  // the run, if any, is cancelled when the session really ends
    case WM_ENDSESSION:
      if (wParam) EndSession();
      return 0;
    case WM_CLOSE:
      if (steps_.CloseRequested()) DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      tips_ = nullptr;  // gone with the form that owns them
      PostQuitMessage(0);  // the main window: the program ends with it
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

std::string TForm1::Caption(Control control) const { return Narrow(TextOf(Component(IdOf(control)))); }

// A chosen source shows its path, and under it a line about what it holds. The label is
// repainted whole, and so is the form where a longer old path was: a static control repaints
// only what it thinks changed.
void TForm1::ShowPath(Control label, const std::string& path) {
  const int id = IdOf(label);
  const RECT before = PlaceOf(id);
  SetWindowTextW(Component(id), Widen(path).c_str());
  // The whole path as its tooltip, however it is drawn.
  SetTip(Component(id), Widen(path));
  const auto source = id == win32::Label2 ? orvandel::ui::FormSteps::Source::First : orvandel::ui::FormSteps::Source::Second;
  const std::string line = steps_.SummaryLine(path);
  if (source == orvandel::ui::FormSteps::Source::First) {
    const orvandel::ui::SummaryParts parts = orvandel::ui::SplitSummary(line);
    summaries_[0] = parts.head;
    days1_ = parts.days;
  } else {
    summaries_[1] = line;
  }
  // The quick look first; the pass over the whole file replaces it when it ends.
  orvandel::ui::SummaryPass& pass = source == orvandel::ui::FormSteps::Source::First ? pass1_ : pass2_;
  if (path.empty()) {
    pass.Stop();
  } else {
    pass.Start(path, fileSystem_);
  }
  Layout();
  RedrawWindow(window_, &before, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  InvalidateRect(Component(id), nullptr, TRUE);
}

std::string TForm1::SummaryOf(int id) const {
  return id == win32::SourceSummary1 ? summaries_[0] : id == win32::SourceSummary2 ? summaries_[1] : std::string();
}

// Leaving, the form remembers which control had the focus; coming back (at first, and after every
// dialog and message box) it gives it back, as dialogs on Windows do.
void TForm1::KeepFocus(bool active) {
  orvandel::ui::KeepDialogFocus(window_, active, lastFocus_, GetNextDlgTabItem(window_, nullptr, FALSE));
}

// One file dropped on a source row goes to that row; elsewhere, to the first empty source.
void TForm1::DropFiles(HDROP drop) {
  POINT point{};
  DragQueryPoint(drop, &point);
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  std::wstring path;
  if (count == 1) {
    path.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
    path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
  }
  DragFinish(drop);
  if (path.empty() || IsRunning()) return;
  const auto inRow = [&](std::initializer_list<int> ids) {
    RECT row{0, 0, 0, 0};
    for (const int id : ids) {
      const RECT place = PlaceOf(id);
      row = IsRectEmpty(&row) ? place : RECT{0, std::min(row.top, place.top), std::max(row.right, place.right),
                                             std::max(row.bottom, place.bottom)};
    }
    row.left = 0;
    return PtInRect(&row, point) != FALSE;
  };
  std::optional<orvandel::ui::FormSteps::Source> row;
  if (inRow({win32::Label1, win32::Button1, win32::Label2})) row = orvandel::ui::FormSteps::Source::First;
  if (inRow({win32::Label3, win32::Button2, win32::Label4})) row = orvandel::ui::FormSteps::Source::Second;
  if (const auto target = steps_.DropTarget(row)) steps_.TakeSource(*target, Narrow(path));
}

// The session ends: a run under way is cancelled and waited for here, since the process may be
// ended as soon as this returns; its unfinished file is gone by then.
void TForm1::EndSession() {
  if (!IsRunning()) return;
  steps_.TerminationRequested();
  runner_.WaitUntilStopped();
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
