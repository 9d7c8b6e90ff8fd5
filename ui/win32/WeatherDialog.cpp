/*
 * Builds a modal window that shows one year of weather at a time as a scrolled chart and a table,
 * with a note and a row of buttons below. The combo box's selection is the state the rest reads:
 * its index is the position in weather_.years for the table, the chart, the scale and the year
 * handed to an action. ShowYear refills the table and has Layout fit chart, table and frame to the
 * work area; Layout needs a font, so children are made first, UseSystemFont follows, and centring
 * comes last. Closing only sets a flag; the destructor destroys the window.
 */
#include "WeatherDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ControlText.h"
#include "DialogParts.h"
#include "GdiPicturePainter.h"
#include "ProgressDialog.h"
#include "Wide.h"

namespace orvandel::ui {
namespace {

constexpr wchar_t kWindowClass[] = L"TWeatherDialog";
constexpr wchar_t kChartClass[] = L"TWeatherChart";
// Without WS_VISIBLE the window is created hidden, so it can be filled, sized and centred before
// it appears.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExtendedStyle = WS_EX_DLGMODALFRAME;
// At 96 DPI, as the details dialog.
constexpr int kMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonPadding = 8;
constexpr int kButtonGap = 6;
constexpr int kYearWidth = 90;
constexpr int kLeastChartHeight = 160;
constexpr int kScrollLine = 24;
constexpr int kLeastTableRows = 4;
constexpr int kCellPadding = 16;  // a column's room around its text, both sides together



}  // namespace

WeatherDialog::WeatherDialog(HWND owner, Weather weather, FormServices::WeatherHandler act)
    : owner_(owner), weather_(std::move(weather)), act_(std::move(act)) {
  RegisterClassOnce(kWindowClass, &WeatherDialog::WindowProcedure, COLOR_BTNFACE);
  RegisterClassOnce(kChartClass, &WeatherDialog::ChartProcedure, COLOR_WINDOW);
  // Without an owner (a dialog shown alone), at the system's DPI.
  dpi_ = owner ? GetDpiForWindow(owner) : GetDpiForSystem();
  // GetDpiForWindow gives 0 for a window that is not valid; a DPI of 0 would scale each size in
  // Layout to nothing.
  if (dpi_ == 0) dpi_ = USER_DEFAULT_SCREEN_DPI;
  dialog_ = CreateWindowExW(kExtendedStyle, kWindowClass, Widen(weather_.title).c_str(), kStyle, 0, 0, 0, 0, owner,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  // Set only after CreateWindowExW returns, so the messages sent during creation find no object
  // and WindowProcedure hands them to DefWindowProcW.
  SetWindowLongPtrW(dialog_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  CreateChildren();
  UseSystemFont();
  // Centred on its owner (or the screen), and whole in the work area.
  const RECT work = WorkArea();
  RECT around = work;
  if (owner) GetWindowRect(owner, &around);
  RECT frame{};
  GetWindowRect(dialog_, &frame);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  // std::clamp needs its lower bound not above its upper one, hence the inner max. With a work
  // area from 0 to 1000 and a dialog 1200 wide, the upper bound would be -200; it becomes 0, and
  // the dialog starts at the left edge with its caption in reach.
  const int left = std::clamp<int>((around.left + around.right - width) / 2, work.left,
                                   std::max<int>(work.left, work.right - width));
  const int top = std::clamp<int>((around.top + around.bottom - height) / 2, work.top,
                                  std::max<int>(work.top, work.bottom - height));
  SetWindowPos(dialog_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WeatherDialog::~WeatherDialog() {
  // dialog_ is null if the window has already gone, as WM_DESTROY clears it. DestroyWindow sends
  // that message to Handle before it returns, while the members still exist, and systemFont_ is
  // released only after this body, when no child uses it.
  if (dialog_) DestroyWindow(dialog_);
}

// In tab order: the year, the chart, the table, each action, Close.
void WeatherDialog::CreateChildren() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // Children start with no size, since Layout places them. For a child window the menu argument
  // carries its id, by which GetDlgItem finds it later.
  const auto child = [&](const wchar_t* kind, const std::wstring& text, DWORD style, int id, DWORD extended = 0) {
    return CreateWindowExW(extended, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  };
  child(WC_STATICW, Widen(weather_.yearCaption), SS_LEFT | SS_CENTERIMAGE, kYearLabel);
  const HWND years = child(WC_COMBOBOXW, L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kYears);
  // The box has no CBS_SORT, so each entry keeps the position its year has in weather_.years; the
  // other methods use the box's index directly on that vector.
  for (const WeatherYear& year : weather_.years)
    SendMessageW(years, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(year.year).c_str()));
  // Selecting by message sends no CBN_SELCHANGE, so ShowYear is called by hand at the end. With no
  // years the selection stays at -1, which the index checks elsewhere turn away.
  SendMessageW(years, CB_SETCURSEL, 0, 0);
  EnableWindow(years, !weather_.years.empty());
  // The chart is a window of its own class, so it needs its own pointer to this object;
  // ChartProcedure reads it there.
  SetWindowLongPtrW(child(kChartClass, L"", WS_VSCROLL | WS_TABSTOP, kChart), GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(this));
  const HWND table = child(WC_LISTVIEWW, L"", WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER, kTable,
                           WS_EX_CLIENTEDGE);
  SendMessageW(table, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  for (std::size_t i = 0; i < weather_.columns.size(); ++i) {
    std::wstring heading = Widen(weather_.columns[i]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    // Numbers on the right, the month and the direction on the left.
    column.fmt = i == 0 || i + 1 == weather_.columns.size() ? LVCFMT_LEFT : LVCFMT_RIGHT;
    column.pszText = heading.data();
    column.iSubItem = static_cast<int>(i);
    SendMessageW(table, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
  }
  child(WC_STATICW, Widen(weather_.years.empty() ? weather_.empty : weather_.note), SS_LEFT | SS_NOPREFIX, kNote);
  // BS_NOTIFY makes a button report BN_SETFOCUS, by which OnCommand moves the default mark. The id
  // is kFirstAction plus the position, so the third action has id 22, and OnCommand subtracts to
  // get back to it.
  for (std::size_t i = 0; i < weather_.buttons.size(); ++i)
    child(WC_BUTTONW, Widen(weather_.buttons[i].caption), WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY,
          kFirstAction + static_cast<int>(i));
  child(WC_BUTTONW, SystemButtonCaption(IDCLOSE, L"Close"), WS_TABSTOP | BS_DEFPUSHBUTTON | BS_NOTIFY, IDCANCEL);
  // font_ is still null here, so this only fills the table; the first Layout comes from
  // UseSystemFont.
  ShowYear();
}

// Gives 0 when nothing is selected, as CB_GETCURSEL then answers -1.
int WeatherDialog::Year() const {
  const auto index = SendMessageW(GetDlgItem(dialog_, kYears), CB_GETCURSEL, 0, 0);
  if (index < 0 || index >= static_cast<LRESULT>(weather_.years.size())) return 0;
  return weather_.years[static_cast<std::size_t>(index)].year;
}

// The chosen year's months in the table, its chart from the top.
void WeatherDialog::ShowYear() {
  const HWND table = GetDlgItem(dialog_, kTable);
  SendMessageW(table, LVM_DELETEALLITEMS, 0, 0);
  const auto index = SendMessageW(GetDlgItem(dialog_, kYears), CB_GETCURSEL, 0, 0);
  if (index >= 0 && index < static_cast<LRESULT>(weather_.years.size())) {
    const WeatherYear& year = weather_.years[static_cast<std::size_t>(index)];
    for (std::size_t row = 0; row < year.months.size(); ++row) {
      for (std::size_t cell = 0; cell < year.months[row].size(); ++cell) {
        // The list takes a pointer to writable text, so the converted string needs a name and must
        // live until the message returns.
        std::wstring text = Widen(year.months[row][cell]);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(row);
        item.iSubItem = static_cast<int>(cell);
        item.pszText = text.data();
        // A row exists only once its first cell is inserted; the cells after it are set as texts
        // of that row, so cell 0 must come first.
        SendMessageW(table, cell == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
      }
    }
  }
  const HWND chart = GetDlgItem(dialog_, kChart);
  // Reset before Layout, which otherwise carries the old scroll position over to the new chart.
  SetScrollPos(chart, SB_VERT, 0, TRUE);
  if (font_) Layout();  // the new year's chart may be of another height
  InvalidateRect(chart, nullptr, TRUE);
}

void WeatherDialog::UseSystemFont() {
  GdiObject<HFONT> previous = std::move(systemFont_);  // deleted once no child uses it
  systemFont_ = SystemDialogFont(dpi_);
  font_ = systemFont_.get();
  for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  Layout();
  InvalidateRect(dialog_, nullptr, TRUE);
}

// MulDiv rounds to the nearest whole pixel: 75 at 120 DPI is 93.75 and becomes 94.
int WeatherDialog::Scaled(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), USER_DEFAULT_SCREEN_DPI); }

// Depends on chartWidth_, so Layout must set that before asking for the scale. A chart 1000 wide
// at 144 DPI would be drawn at 1.5; with 1200 pixels of room it is drawn at 1.2. A chart without
// width falls back to the DPI's scale, which avoids dividing by zero.
double WeatherDialog::ChartScale() const {
  const double dpiScale = static_cast<double>(dpi_) / USER_DEFAULT_SCREEN_DPI;
  const auto index = SendMessageW(GetDlgItem(dialog_, kYears), CB_GETCURSEL, 0, 0);
  if (index < 0 || index >= static_cast<LRESULT>(weather_.years.size())) return dpiScale;
  const double width = weather_.years[static_cast<std::size_t>(index)].chart.width;
  return width > 0 ? std::min(dpiScale, chartWidth_ / width) : dpiScale;
}

RECT WeatherDialog::WorkArea() const { return WorkAreaOf(owner_ ? owner_ : dialog_); }

// The chart as wide as the screen allows up to its size at this DPI (drawn smaller where the
// screen is narrower), the table whole with its headings, the note wrapped, the buttons
// right-aligned below; the chart takes the height left and scrolls beyond it.
void WeatherDialog::Layout() {
  const int margin = Scaled(kMargin);
  const int textHeight = TextExtent(dialog_, font_, L"Ag").cy;
  const RECT work = WorkArea();
  RECT frame{0, 0, 0, 0};
  // Adjusting an empty rectangle leaves just the thickness of borders and caption, to be taken off
  // the work area.
  AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExtendedStyle, dpi_);
  const int widest = (work.right - work.left) - (frame.right - frame.left) - 2 * margin;
  const int tallest = (work.bottom - work.top) - (frame.bottom - frame.top) - 2 * margin;
  const int scrollBar = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi_);
  const int border = 2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi_);

  const std::vector<HWND> buttons = Buttons();
  const int buttonHeight = std::max(Scaled(kButtonHeight), textHeight + Scaled(kButtonPadding));
  std::vector<int> buttonWidths;
  int rowWidth = 0;
  for (const HWND button : buttons) {
    buttonWidths.push_back(std::max(Scaled(kButtonWidth),
                                    static_cast<int>(TextExtent(button, font_, TextOf(button)).cx) +
                                        2 * Scaled(kButtonPadding)));
    // The gap goes only between buttons: two of 75 at 96 DPI make 75 + 6 + 75 = 156.
    rowWidth += buttonWidths.back() + (rowWidth > 0 ? Scaled(kButtonGap) : 0);
  }
  const HWND table = GetDlgItem(dialog_, kTable);
  // Starts with room for the borders and a vertical scroll bar, so that a scrolling table does not
  // lose column width to the bar.
  int tableWidth = border + scrollBar;
  // Each column as wide as its heading or its widest cell of any year, so that it keeps its width
  // from year to year (the list's own measure cuts headings short under Wine).
  for (std::size_t i = 0; i < weather_.columns.size(); ++i) {
    int width = static_cast<int>(TextExtent(table, font_, Widen(weather_.columns[i])).cx);
    for (const WeatherYear& year : weather_.years)
      for (const std::vector<std::string>& month : year.months)
        if (i < month.size()) width = std::max(width, static_cast<int>(TextExtent(table, font_, Widen(month[i])).cx));
    width += Scaled(kCellPadding);
    SendMessageW(table, LVM_SETCOLUMNWIDTH, i, width);
    tableWidth += width;
  }
  double chartWhole = 1000;
  double chartTall = 600;
  const auto index = SendMessageW(GetDlgItem(dialog_, kYears), CB_GETCURSEL, 0, 0);
  if (index >= 0 && index < static_cast<LRESULT>(weather_.years.size())) {
    chartWhole = weather_.years[static_cast<std::size_t>(index)].chart.width;
    chartTall = weather_.years[static_cast<std::size_t>(index)].chart.height;
  }
  // The widest of chart, table and button row decides, up to the screen's limit. With a chart of
  // 1000 at 96 DPI, a bar of 17 and a table of 700, this is 1017; where only 900 fit, it is 900,
  // chartWidth_ is 883 and the chart is drawn at 0.883.
  const int inner = std::min(widest, std::max({Scaled(static_cast<int>(std::ceil(chartWhole))) + scrollBar,
                                               tableWidth, rowWidth}));
  chartWidth_ = inner - scrollBar;

  // The table: its headings and every month, at least a few rows where the screen is short.
  RECT header{};
  GetWindowRect(reinterpret_cast<HWND>(SendMessageW(table, LVM_GETHEADER, 0, 0)), &header);
  const int headerHeight = std::max(static_cast<int>(header.bottom - header.top), textHeight + Scaled(6));
  // LVM_GETITEMRECT reads the wanted part of the item from `left` before it fills the rectangle.
  // It fails on an empty table, and the row height is then estimated from the text.
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  const bool hasRows = SendMessageW(table, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) != 0;
  const int rowHeight = hasRows ? static_cast<int>(row.bottom - row.top) : textHeight + Scaled(4);
  const int rows = std::max<int>(1, static_cast<int>(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0)));
  RECT noteRoom{0, 0, inner, 0};
  const HDC context = GetDC(dialog_);
  // The measure holds only for the font selected into the context. DT_CALCRECT keeps the width
  // given and extends the bottom to the wrapped text; the old font goes back before the context is
  // released.
  const HGDIOBJ previous = SelectObject(context, font_);
  const std::wstring note = TextOf(GetDlgItem(dialog_, kNote));
  DrawTextW(context, note.c_str(), static_cast<int>(note.size()), &noteRoom, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(context, previous);
  ReleaseDC(dialog_, context);
  const int noteHeight = static_cast<int>(noteRoom.bottom - noteRoom.top);
  const int yearHeight = std::max(textHeight + Scaled(8), Scaled(23));

  // Height of all but the chart, the table and the margin between them, which the next lines share
  // out.
  const int fixed = yearHeight + margin + noteHeight + margin + buttonHeight + margin;
  const int tableWhole = headerHeight + rowHeight * rows + border + Scaled(4);
  const int tableLeast = headerHeight + rowHeight * std::min(rows, kLeastTableRows) + border;
  // The table gives way first, down to four rows, to leave the chart its least height. Take a
  // whole table of 236, a least one of 96, a full chart of 600, at 96 DPI. With 900 left after
  // `fixed`, the table gets 236 and the chart 600. With 400 left, the table gets 400 - 160 - 12 =
  // 228 and the chart 160.
  const int tableHeight = std::min(tableWhole, std::max(tableLeast, tallest - fixed - Scaled(kLeastChartHeight) - margin));
  const int chartFull = static_cast<int>(std::ceil(chartTall * ChartScale()));
  const int chartHeight = std::min(chartFull, std::max(Scaled(kLeastChartHeight), tallest - fixed - tableHeight - margin));

  int top = margin;
  const HWND label = GetDlgItem(dialog_, kYearLabel);
  const int labelWidth = static_cast<int>(TextExtent(label, font_, TextOf(label)).cx) + Scaled(4);
  MoveWindow(label, margin, top, labelWidth, yearHeight, TRUE);
  // A drop-down box's height includes its opened list, hence several times the line's height.
  MoveWindow(GetDlgItem(dialog_, kYears), margin + labelWidth + Scaled(6), top, Scaled(kYearWidth), yearHeight * 8, TRUE);
  top += yearHeight + margin;
  const HWND chart = GetDlgItem(dialog_, kChart);
  MoveWindow(chart, margin, top, inner, chartHeight, TRUE);
  SCROLLINFO range{};
  range.cbSize = sizeof range;
  // SIF_DISABLENOSCROLL greys the bar instead of hiding it when the chart fits, so the width
  // reserved for it stays right.
  range.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  // The range includes its end. For a chart of 600 in a pane of 400, the range is 0 to 599 with a
  // page of 400, and the position goes up to 200, the same limit as used for nPos.
  range.nMax = chartFull - 1;
  range.nPage = static_cast<UINT>(chartHeight);
  range.nPos = std::min<int>(GetScrollPos(chart, SB_VERT), std::max(0, chartFull - chartHeight));
  SetScrollInfo(chart, SB_VERT, &range, TRUE);
  top += chartHeight + margin;
  MoveWindow(table, margin, top, inner, tableHeight, TRUE);
  top += tableHeight + margin / 2;
  MoveWindow(GetDlgItem(dialog_, kNote), margin, top, inner, noteHeight, TRUE);
  top += noteHeight + margin;
  int left = margin + inner - rowWidth;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    MoveWindow(buttons[i], left, top, buttonWidths[i], buttonHeight, TRUE);
    left += buttonWidths[i] + Scaled(kButtonGap);
  }
  RECT outer{0, 0, inner + 2 * margin, top + buttonHeight + margin};
  AdjustWindowRectExForDpi(&outer, kStyle, FALSE, kExtendedStyle, dpi_);
  // Only the size changes, so after another year is chosen the dialog's top left corner stays
  // where it is.
  SetWindowPos(dialog_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::vector<HWND> WeatherDialog::Buttons() const { return DialogButtons(dialog_, kFirstAction, weather_.buttons.size()); }

// Null when no action has that name.
HWND WeatherDialog::ButtonNamed(std::string_view name) const {
  for (std::size_t i = 0; i < weather_.buttons.size(); ++i)
    if (weather_.buttons[i].name == name) return GetDlgItem(dialog_, kFirstAction + static_cast<int>(i));
  return nullptr;
}

void WeatherDialog::RunModal() { RunDialogLoop(dialog_, owner_, GetDlgItem(dialog_, kYears), closed_); }

// Without an object, before the constructor stores it and after WM_DESTROY clears it, messages get
// the system's default handling.
LRESULT CALLBACK WeatherDialog::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<WeatherDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return dialog ? dialog->Handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT WeatherDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      // A list reports its focus by WM_NOTIFY, not WM_COMMAND. Leaving an action button for the
      // table thus makes Close the default again.
      if (reinterpret_cast<const NMHDR*>(lParam)->code == NM_SETFOCUS) MakeDefault(IDCANCEL);
      return 0;
    case DM_GETDEFID:
      // The system's dialog keyboard handling asks this to learn which button Enter presses; the
      // flag in the high word says that the id is valid.
      return MAKELRESULT(defaultId_, DC_HASDEFID);
    case WM_CLOSE:
      // The window is not destroyed here, so Year and Handle still answer after closing. The empty
      // message wakes a loop that waits for input, as setting a flag alone would not.
      closed_ = true;
      PostMessageW(dialog_, WM_NULL, 0, 0);
      return 0;
    case WM_ACTIVATE:
      KeepDialogFocus(dialog_, LOWORD(wParam) != WA_INACTIVE, lastFocus_, GetDlgItem(dialog_, kYears));
      return 0;
    case WM_MOUSEWHEEL:
      // DefWindowProcW passes a wheel message that a child leaves unused up to its parent, so
      // turning the wheel over other children can scroll the chart too. ChartProcedure consumes
      // the message; if it passed it on, it would come back here without end.
      SendMessageW(GetDlgItem(dialog_, kChart), WM_MOUSEWHEEL, wParam, lParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_DPICHANGED: {
      // The new DPI must be stored before UseSystemFont, which picks the font and lays out by it.
      // Of the suggested rectangle only the position is taken, as Layout works out the size
      // itself.
      dpi_ = HIWORD(wParam);
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(dialog_, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      UseSystemFont();
      return 0;
    }
    case WM_DESTROY:
      closed_ = true;
      // Messages still follow WM_DESTROY, so the window is cut off from the object here; the null
      // handle keeps the destructor from destroying it twice.
      SetWindowLongPtrW(dialog_, GWLP_USERDATA, 0);
      dialog_ = nullptr;
      return 0;
    default:
      return DefWindowProcW(dialog_, message, wParam, lParam);
  }
}

void WeatherDialog::OnCommand(int id, int notification) {
  // Handled first and apart, because combo boxes and buttons number their notifications separately
  // and the codes cannot be told apart without the id.
  if (id == kYears) {
    if (notification == CBN_SELCHANGE) ShowYear();
    if (notification == CBN_SETFOCUS) MakeDefault(IDCANCEL);
    return;
  }
  if (notification == BN_SETFOCUS) {
    MakeDefault(id);
    return;
  }
  if (notification != BN_CLICKED) return;
  if (id == IDCANCEL) {
    SendMessageW(dialog_, WM_CLOSE, 0, 0);
    return;
  }
  const int index = id - kFirstAction;
  // `act_` may be empty, as it is by default, and calling an empty std::function throws. The
  // dialog stays open after an action.
  if (index >= 0 && index < static_cast<int>(weather_.buttons.size()) && act_)
    act_(weather_.buttons[static_cast<std::size_t>(index)].action, Year());
}

// Keeps the drawn mark and the id reported for DM_GETDEFID in step; both must change together, or
// Enter would press another button than the one marked.
void WeatherDialog::MakeDefault(int id) {
  if (id == defaultId_) return;
  MarkDefaultButton(Buttons(), id);
  defaultId_ = id;
}

LRESULT CALLBACK WeatherDialog::ChartProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<WeatherDialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!dialog) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint and EndPaint run even with no year to draw; without them the area stays invalid
      // and WM_PAINT keeps coming.
      const HDC context = BeginPaint(window, &paint);
      const auto index = SendMessageW(GetDlgItem(dialog->dialog_, kYears), CB_GETCURSEL, 0, 0);
      if (index >= 0 && index < static_cast<LRESULT>(dialog->weather_.years.size())) {
        const plot::Picture& chart = dialog->weather_.years[static_cast<std::size_t>(index)].chart;
        const double scale = dialog->ChartScale();
        // Centres a chart narrower than its room: 1000 wide in 1200 starts at 100. The scroll
        // position is negated below, so scrolling down moves the picture up.
        const int left = std::max(0, (dialog->chartWidth_ - static_cast<int>(chart.width * scale)) / 2);
        PaintPicture(context, chart, {left, -GetScrollPos(window, SB_VERT)}, scale);
      }
      if (GetFocus() == window) {
        RECT shown{};
        GetClientRect(window, &shown);
        DrawFocusRect(context, &shown);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_VSCROLL:
      dialog->ScrollChart(LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      // One step for each message, whatever the size of the wheel's delta.
      dialog->ScrollChart(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
      return 0;
    case WM_GETDLGCODE:
      // Claims the arrow keys, which would otherwise move the focus between controls; Tab still
      // leaves the chart.
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      dialog->ScrollChart(ScrollRequestOf(wParam));
      return 0;
    case WM_SETFOCUS:
      dialog->MakeDefault(IDCANCEL);
      // WM_PAINT draws the focus rectangle by asking who has the focus, so a change of focus needs
      // a repaint.
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
      // A window of the program's own class does not take the focus on a click by itself, and the
      // arrow keys need it.
      SetFocus(window);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void WeatherDialog::ScrollChart(int request) { ScrollPane(GetDlgItem(dialog_, kChart), request, Scaled(kScrollLine)); }

}  // namespace orvandel::ui
