// The Windows window's wiring: its controls found by their ids, as designed, clicked with the
// desktop answered by the test, and their captions and enabled states checked. Needs a display
// (under Wine, an X server).
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include <shlobj.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "ControlIds.h"
#include "ControlsSeen.h"
#include "DetailsDialog.h"
#include "FormDesign.h"
#include "FormSteps.h"
#include "GdiObjects.h"
#include "GdiPicturePainter.h"
#include "HandMadePicture.h"
#include "ProgressDialog.h"
#include "support/FaultyFileSystem.h"
#include "ScriptedDesktop.h"
#include "Unit1.h"
#include "Wide.h"
#include "core/words/GroupedNumber.h"
#include "Win32Services.h"
#include "support/HistoryFixtures.h"

namespace ids = orvandel::ui::win32;
using orvandel::test::ScriptedDesktop;
using orvandel::testing::ListText;
using orvandel::ui::Answer;
using orvandel::ui::CurrentYear;
using orvandel::ui::Message;
namespace fixtures = orvandel::testing;

namespace {

using orvandel::testing::HandMadePicture;
using orvandel::testing::PlaceOf;
using orvandel::testing::Text;

// BM_CLICK is sent, not posted, so the form's handler has finished when Click returns. Whatever
// the handler asks the desktop for must therefore be queued before the call, and its results can
// be checked right after it.
void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

// Files dropped at `point` of the form's client area, as the shell hands them over.
HGLOBAL DroppedFiles(POINT point, const std::vector<std::wstring>& paths) {
  // The count starts at 1 for the extra null that ends the list, and each path adds its length
  // plus its own null: paths of 5 and 6 characters need 1 + 6 + 7 = 14.
  std::size_t characters = 1;
  for (const std::wstring& path : paths) characters += path.size() + 1;
  // GHND gives movable, zeroed memory. The zeros matter: the loop below copies only the
  // characters, so each name's terminator and the final one are already there, and fNC stays 0,
  // which makes the point a client-area one.
  const HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  // A byte offset from the start of the structure to the names; it must agree with `drop + 1`
  // below.
  drop->pFiles = sizeof(DROPFILES);
  drop->pt = point;
  drop->fWide = TRUE;
  auto* names = reinterpret_cast<wchar_t*>(drop + 1);
  for (const std::wstring& path : paths) {
    std::copy(path.begin(), path.end(), names);
    // Steps over the path and the null left behind it.
    names += path.size() + 1;
  }
  // Only unlocked, not freed: the handle travels in WM_DROPFILES, and by the shell's protocol the
  // receiver releases it with DragFinish.
  GlobalUnlock(memory);
  return memory;
}

// Halves are cut to whole pixels: Button2's designed place, 200 to 329 by 80 to 105, gives (264,
// 92).
POINT CentreOf(const RECT& place) { return {(place.left + place.right) / 2, (place.top + place.bottom) / 2}; }

// Two controls side by side keep at least `gap` between them; none overlap.
void ExpectClearOfEachOther(HWND form, int gap) {
  std::vector<std::pair<int, RECT>> places;
  for (HWND child = GetWindow(form, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const int id = GetDlgCtrlID(child);
    // Left out are hidden controls, the arrows, which overlap their edit box on purpose, and
    // controls without text, such as the path label of a source not chosen yet.
    if (!IsWindowVisible(child) || id == ids::SpinEdit1Arrows || GetWindowTextLengthW(child) == 0) continue;
    places.push_back({id, PlaceOf(child)});
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    // Starting at i + 1 takes each pair once and never compares a control with itself.
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      RECT widened = places[i].second;
      // Widened sideways only, so controls stacked above each other may touch. IntersectRect does
      // not count a shared edge: with a gap of 6, a control ending at 100 is widened to 106, so a
      // neighbour starting at 106 passes and one at 105 fails.
      InflateRect(&widened, gap, 0);
      RECT overlap{};
      EXPECT_FALSE(IntersectRect(&overlap, &widened, &places[j].second))
          << places[i].first << " and " << places[j].first << " meet";
    }
  }
}

using orvandel::ui::Designed;
using orvandel::ui::DesignOf;

// Each designed control as this window makes it: its id and its window class.
struct MadeControl {
  int id;
  const wchar_t* windowClass;
  Designed design;
};

class TForm1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the bodies may use `form` without
    // a null check.
    if (!GetDC(nullptr)) GTEST_SKIP() << "no display to draw the window on";
    form = std::make_unique<TForm1>(desktop);
    // Shown, because IsWindowVisible is false for the children of a hidden window, but without
    // taking the activation.
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    // The places in these tests are pixels at 96 DPI; the 144 DPI test starts from there and sends
    // the change itself.
    if (GetDpiForWindow(form->Handle()) != USER_DEFAULT_SCREEN_DPI)
      GTEST_SKIP() << "the display is not at 96 DPI";
  }
  // The window goes first, then the thread's queue is emptied. Tests share one thread, so a
  // WM_QUIT or other message left behind would turn up in the next test.
  void TearDown() override {
    form.reset();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  std::string MakeHistory(const std::string& name) {
    fixtures::WriteFile(folder.Path(name),
                        fixtures::File36({fixtures::Record36(fixtures::Stamp(2011, 3, 1, 12))}));
    return folder.Path(name);
  }
  HWND Component(int id) const { return form->Component(id); }
  // Serves the window's messages until the passes behind its summary lines have shown their end.
  void SettleSummaries() {
    for (int i = 0; i < 10000 && form->SummariesPending(); ++i) {
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      if (form->SummariesPending()) Sleep(1);
    }
  }

  // Members are destroyed in reverse order, so the form goes before the desktop it was built on
  // and the folder its files are in.
  fixtures::TempDir folder;
  ScriptedDesktop desktop;
  std::unique_ptr<TForm1> form;
};

TEST_F(TForm1Test, ControlsAsDesigned) {
  EXPECT_EQ(Text(form->Handle()), L"Orvandel for WS-2300/WS-3600");
  RECT client{};
  GetClientRect(form->Handle(), &client);
  EXPECT_EQ(client.right, DesignOf(Designed::Form1).place.width);
  EXPECT_EQ(client.bottom, DesignOf(Designed::Form1).place.height);

  const MadeControl made[] = {
      {ids::Button1, WC_BUTTONW, Designed::Button1}, {ids::Button2, WC_BUTTONW, Designed::Button2},
      {ids::Button3, WC_BUTTONW, Designed::Button3}, {ids::Button4, WC_BUTTONW, Designed::Button4},
      {ids::BitBtn1, WC_BUTTONW, Designed::BitBtn1}, {ids::Label1, WC_STATICW, Designed::Label1},
      {ids::Label3, WC_STATICW, Designed::Label3},   {ids::Label6, WC_STATICW, Designed::Label6},
      {ids::Label5, WC_STATICW, Designed::Label5},   {ids::Label7, WC_STATICW, Designed::Label7},
      {ids::SourceSummary1, WC_STATICW, Designed::SourceSummary1},
      {ids::SourceSummary2, WC_STATICW, Designed::SourceSummary2},
  };
  for (const MadeControl& control : made) {
    const HWND window = Component(control.id);
    ASSERT_TRUE(window) << control.id;
    wchar_t windowClass[64] = L"";
    GetClassNameW(window, windowClass, 64);
    EXPECT_EQ(_wcsicmp(windowClass, control.windowClass), 0) << control.id;
    const orvandel::ui::ControlDesign& design = DesignOf(control.design);
    EXPECT_EQ(Text(window), orvandel::ui::Widen(design.caption));
    const RECT place = PlaceOf(window);
    EXPECT_EQ(place.left, design.place.left) << control.id;
    EXPECT_EQ(place.top, design.place.top) << control.id;
    EXPECT_EQ(place.bottom, design.place.Bottom()) << control.id;
    const bool fitsItsCaption = wcscmp(control.windowClass, WC_STATICW) == 0 && !design.caption.empty();
    if (fitsItsCaption) {
      EXPECT_GT(place.right, design.place.left) << control.id;  // labels as wide as their captions
    } else {
      EXPECT_EQ(place.right, design.place.Right()) << control.id;
    }
  }
  // The year field: the edit box with its arrows inside the designed place.
  const orvandel::ui::Box year = DesignOf(Designed::SpinEdit1).place;
  const RECT edit = PlaceOf(Component(ids::SpinEdit1));
  const RECT arrows = PlaceOf(Component(ids::SpinEdit1Arrows));
  EXPECT_EQ(edit.left, year.left);
  EXPECT_EQ(edit.top, year.top);
  EXPECT_EQ(edit.bottom, year.Bottom());
  // The arrows overlap the edit box's sunken border, as up-down controls do.
  EXPECT_LE(arrows.right, year.Right());
  EXPECT_GE(arrows.right, year.Right() - 2);
  // The door, with a disabled picture of its own.
  BUTTON_IMAGELIST door{};
  ASSERT_TRUE(SendMessageW(Component(ids::BitBtn1), BCM_GETIMAGELIST, 0, reinterpret_cast<LPARAM>(&door)));
  EXPECT_EQ(ImageList_GetImageCount(door.himl), 6);
  int width = 0, height = 0;
  ImageList_GetIconSize(door.himl, &width, &height);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 16);
}

TEST_F(TForm1Test, ChoosingSourcesFillsThePathsAndEnablesTheCommands) {
  EXPECT_EQ(Text(Component(ids::Label2)), L"");
  // The two commands differ in what they need: Button4 only the first source, Button3 both. The
  // checks below follow them from disabled to enabled.
  EXPECT_FALSE(IsWindowEnabled(Component(ids::Button3)));
  EXPECT_FALSE(IsWindowEnabled(Component(ids::Button4)));
  const std::string source = MakeHistory("history.dat");

  desktop.fileAnswers.push_back(source);
  Click(Component(ids::Button1));
  ASSERT_EQ(desktop.dialogs.size(), 1u);
  EXPECT_EQ(Text(Component(ids::Label2)), orvandel::ui::Widen(source));
  const RECT path = PlaceOf(Component(ids::Label2));
  EXPECT_GT(path.right - path.left, 41);  // sized to the path
  EXPECT_FALSE(IsWindowEnabled(Component(ids::Button3)));
  EXPECT_TRUE(IsWindowEnabled(Component(ids::Button4)));

  desktop.fileAnswers.push_back(source);
  Click(Component(ids::Button2));
  EXPECT_EQ(Text(Component(ids::Label4)), orvandel::ui::Widen(source));
  // The same file in both rows is accepted.
  EXPECT_TRUE(IsWindowEnabled(Component(ids::Button3)));

  // A concatenation through the save dialog, run off the GUI thread, reported by the steps.
  const std::string output = folder.Path("out.dat");
  desktop.fileAnswers.push_back(output);
  // Click returns only once the whole run is over, although the work is on another thread; the
  // message and the output file can be checked without waiting.
  Click(Component(ids::Button3));
  EXPECT_EQ(desktop.dialogs.back().fileName, "historyGesamt.dat");
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "SUCCESS: " + output + " has been created successfully!");
  EXPECT_EQ(fixtures::ReadFile(output).size(), 36u + 28u);
  EXPECT_FALSE(form->IsRunning());
}

TEST_F(TForm1Test, TheYearFieldIsCorrectedBeforeItIsUsed) {
  EXPECT_EQ(Text(Component(ids::SpinEdit1)), std::to_wstring(CurrentYear()));
  int low = 0, high = 0;
  // The arrows write both bounds through the two pointers.
  SendMessageW(Component(ids::SpinEdit1Arrows), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
               reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 2000);
  EXPECT_EQ(high, CurrentYear());

  // Button4 stays disabled without a first source, so one is chosen before the years are tried.
  desktop.fileAnswers.push_back(MakeHistory("history.dat"));
  Click(Component(ids::Button1));
  const struct {
    const wchar_t* typed;
    // One case above the range, which falls to its top; one that is no number, which falls to its
    // bottom, 2000; and one inside it, which stays as typed.
    int year;
  } cases[] = {{L"2100", CurrentYear()}, {L"abc", 2000}, {L"2010", 2010}};
  for (const auto& each : cases) {
    // Sets the text directly, past the arrows and their range, as typing would.
    SetWindowTextW(Component(ids::SpinEdit1), each.typed);
    Click(Component(ids::Button4));  // the save dialog is cancelled
    // The corrected year must reach the suggested file name and, on the next line, be written back
    // into the field.
    EXPECT_EQ(desktop.dialogs.back().fileName, "history" + std::to_string(each.year) + ".dat") << each.typed;
    EXPECT_EQ(Text(Component(ids::SpinEdit1)), std::to_wstring(each.year));
  }
}

TEST_F(TForm1Test, TheLinkAsksFirstAndExitEndsTheProgram) {
  const HWND link = Component(ids::Label7);
  // The link is a static control, so a click on it is played as a press and a release at a point
  // just inside it.
  SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text,
            "Wollen Sie die Webseite https://orvandel.example.org in ihrem Browser aufrufen?");
  EXPECT_TRUE(desktop.openedUrls.empty());  // cancelled

  Click(Component(ids::BitBtn1));
  MSG message;
  // The filter looks for WM_QUIT alone, and taking it out of the queue shows that Exit asked the
  // message loop to end.
  EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

  SendMessageW(form->Handle(), WM_CLOSE, 0, 0);  // no run: closes at once
  EXPECT_FALSE(IsWindow(form->Handle()));
}

TEST_F(TForm1Test, TheKeyboardStartsAtTheFirstButtonAndComesBackWhereItLeft) {
  // Sent by hand, since SetUp shows the window without activating it.
  SendMessageW(form->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetFocus(), Component(ids::Button1));
  // A dialog or message box takes the activation and gives it back.
  SetFocus(Component(ids::Button2));
  // Must come while Button2 still has the focus, as this is the form's chance to note it. Clearing
  // the focus afterwards makes sure that only the form can have brought it back.
  SendMessageW(form->Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
  SetFocus(nullptr);
  SendMessageW(form->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetFocus(), Component(ids::Button2));
}

TEST_F(TForm1Test, TheLinksAreInTheTabOrderAndWorkFromTheKeyboard) {
  EXPECT_EQ(GetNextDlgTabItem(form->Handle(), Component(ids::SpinEdit1), FALSE), Component(ids::Label7));
  // From the link the order wraps round to the first button.
  EXPECT_EQ(GetNextDlgTabItem(form->Handle(), Component(ids::Label7), FALSE), Component(ids::Button1));
  // No file chosen: its summary line is no stop.
  EXPECT_EQ(GetNextDlgTabItem(form->Handle(), Component(ids::Button1), FALSE), Component(ids::Button2));
  SetFocus(Component(ids::Label7));
  for (const WPARAM key : {VK_RETURN, VK_SPACE}) {
    const MSG press{Component(ids::Label7), WM_KEYDOWN, key, 0, 0, {}};
    // With DLGC_WANTMESSAGE the link claims the key. Otherwise the dialog keyboard handling would
    // keep Enter for the default button.
    EXPECT_EQ(SendMessageW(Component(ids::Label7), WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&press)),
              DLGC_WANTMESSAGE);
    SendMessageW(Component(ids::Label7), WM_KEYDOWN, key, 0);
  }
  // One question for each of the two keys.
  ASSERT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(desktop.messages[1].text,
            "Wollen Sie die Webseite https://orvandel.example.org in ihrem Browser aufrufen?");

  desktop.fileAnswers.push_back(MakeHistory("history.dat"));
  Click(Component(ids::Button1));
  // With a file chosen, the summary becomes a stop right after its button, where Button2 came
  // before.
  EXPECT_EQ(GetNextDlgTabItem(form->Handle(), Component(ids::Button1), FALSE), Component(ids::SourceSummary1));
}

TEST_F(TForm1Test, EachSourceShowsItsSummaryAsALinkToItsDetails) {
  const std::string source = MakeHistory("history.dat");
  desktop.fileAnswers.push_back(source);
  Click(Component(ids::Button2));
  EXPECT_EQ(Text(Component(ids::SourceSummary2)), L"36-byte records: 1 from 2011-03-01 to 2011-03-01 \u2013 details");
  EXPECT_EQ(Text(Component(ids::SourceSummary1)), L"");
  const RECT second = PlaceOf(Component(ids::SourceSummary2));
  EXPECT_GE(second.top, PlaceOf(Component(ids::Label4)).bottom);
  EXPECT_EQ(second.bottom - second.top, 16);
  // Beside the first row's notes the line is short: the summary gives way before the link word.
  desktop.fileAnswers.push_back(source);
  Click(Component(ids::Button1));
  // Beside the first row's notes the line is short: it says the kind and count, its days stand
  // beside it, above the notes.
  EXPECT_EQ(Text(Component(ids::SourceSummary1)), L"36-byte records: 1 \u2013 details");
  EXPECT_LT(PlaceOf(Component(ids::SourceSummary1)).right, PlaceOf(Component(ids::Label6)).left);
  EXPECT_EQ(form->SummaryOf(ids::SourceSummary1), "36-byte records: 1");
  EXPECT_EQ(Text(Component(ids::SourceDays1)), L"from 2011-03-01 to 2011-03-01");
}

// Under source 1 a real file's span shows whole, its end date included, with no tooltip needed:
// first the first and last record as they stand, then, once the pass over the file has ended,
// the earliest to the latest day and the clusters of a clock that was wrong years away.
TEST_F(TForm1Test, Source1ShowsItsWholeSpanAfterThePass) {
  std::vector<fixtures::Bytes> records{fixtures::Record36(fixtures::Stamp(2025, 3, 17, 12))};
  const std::uint32_t from = fixtures::Stamp(2003, 1, 1, 12);
  const std::uint32_t to = fixtures::Stamp(2026, 6, 30, 12);
  for (std::uint32_t stamp = from; stamp < to; stamp += 3 * 86400) records.push_back(fixtures::Record36(stamp));
  records.push_back(fixtures::Record36(to));
  records.push_back(fixtures::Record36(fixtures::Stamp(1924, 5, 24, 12)));
  fixtures::WriteFile(folder.Path("years.dat"), fixtures::File36(records));
  desktop.fileAnswers.push_back(folder.Path("years.dat"));
  Click(Component(ids::Button1));
  const HWND days = Component(ids::SourceDays1);
  EXPECT_EQ(Text(days), L"from 2025-03-17 to 1924-05-24");
  SettleSummaries();
  ASSERT_FALSE(form->SummariesPending());
  const std::wstring shown = Text(days);
  // The span whole; the clusters as far as they go, cut with "…" (whole in the tooltip).
  EXPECT_EQ(shown.rfind(L"from 1924-05-24 to 2026-06-30, in 2 clusters", 0), 0u) << orvandel::ui::Narrow(shown);
  EXPECT_TRUE(shown.ends_with(L"\u2026")) << orvandel::ui::Narrow(shown);
  EXPECT_EQ(Text(Component(ids::SourceSummary1)),
            orvandel::ui::Widen("36-byte records: " + orvandel::GroupedNumber(static_cast<std::int64_t>(records.size()))) +
                L" \u2013 details");
  // What shows fits the control, and the control stands clear of the notes and the path.
  RECT area{};
  GetClientRect(days, &area);
  const HDC context = GetDC(days);
  const HGDIOBJ previous = SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(days, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(context, shown.c_str(), static_cast<int>(shown.size()), &extent);
  SelectObject(context, previous);
  ReleaseDC(days, context);
  EXPECT_LE(extent.cx, area.right);
  EXPECT_LE(extent.cy, area.bottom);
  const RECT place = PlaceOf(days);
  EXPECT_LE(place.bottom, PlaceOf(Component(ids::Label6)).top);
  EXPECT_LT(PlaceOf(Component(ids::Label2)).right, place.left);
  EXPECT_GE(place.top, PlaceOf(Component(ids::Button4)).bottom);
}

// The line is read through the file system the window was given, as everything else it reads: a
// source that cannot be read says why.
TEST_F(TForm1Test, ASummaryIsReadThroughTheWindowsFileSystem) {
  orvandel::NativeFileSystem machine;
  orvandel::testing::FaultyFileSystem files(orvandel::testing::ReadFailsAt(0), machine);
  form.reset();
  form = std::make_unique<TForm1>(desktop, &files);
  desktop.fileAnswers.push_back(MakeHistory("history.dat"));
  Click(Component(ids::Button1));
  EXPECT_TRUE(files.Struck());
  EXPECT_EQ(form->SummaryOf(ids::SourceSummary1), "Could not read source: Input/output error");
  SettleSummaries();
  EXPECT_EQ(form->SummaryOf(ids::SourceSummary1), "Could not read source: Input/output error");
}

TEST_F(TForm1Test, AChangedPathIsRepaintedWhole) {
  desktop.fileAnswers.push_back(MakeHistory("a history file with a long name.dat"));
  Click(Component(ids::Button1));
  const RECT longPath = PlaceOf(Component(ids::Label2));
  // Paints what is pending and so empties the update region; what is found in it later comes from
  // the second choice alone.
  UpdateWindow(form->Handle());
  desktop.fileAnswers.push_back(MakeHistory("h.dat"));
  Click(Component(ids::Button1));
  // Where the longer path ended is painted again, and so is the new caption, from its start.
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(form->Handle(), &update, FALSE));
  // The new path is shorter, so the form has to repaint the strip the old label covered, or the
  // tail of the long path would stay on the screen.
  EXPECT_LE(update.left, longPath.left);
  EXPECT_GE(update.right, longPath.right);
  RECT label{};
  ASSERT_TRUE(GetUpdateRect(Component(ids::Label2), &label, FALSE));
  EXPECT_EQ(label.left, 0);
}

// A path longer than the form is wide stays within its margins, drawn cut in the middle with its
// file name whole (ShortenedPath); its text, which the steps read, and its tooltip are the whole
// path.
TEST_F(TForm1Test, ALongPathIsShortenedInTheMiddleAndWholeAsTooltip) {
  const std::string name = std::string(200, 'x') + ".dat";
  desktop.fileAnswers.push_back(MakeHistory(name));
  Click(Component(ids::Button1));
  const HWND label = Component(ids::Label2);
  EXPECT_EQ(Text(label), orvandel::ui::Widen(folder.Path(name)));
  RECT client{};
  GetClientRect(form->Handle(), &client);
  const RECT place = PlaceOf(label);
  EXPECT_LE(place.right, client.right - place.left);
  HWND tips = nullptr;
  for (HWND window = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr); window;
       window = FindWindowExW(nullptr, window, TOOLTIPS_CLASSW, nullptr)) {
    if (GetWindow(window, GW_OWNER) == form->Handle()) tips = window;
  }
  ASSERT_TRUE(tips);
  wchar_t tip[1024] = L"";
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = form->Handle();
  tool.uId = reinterpret_cast<UINT_PTR>(label);
  tool.lpszText = tip;
  SendMessageW(tips, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(std::wstring(tip), orvandel::ui::Widen(folder.Path(name)));
}

TEST_F(TForm1Test, AFileDroppedOnARowGoesToThatRow) {
  const std::string first = MakeHistory("first.dat");
  const std::string second = MakeHistory("second.dat");
  const auto drop = [&](POINT point, const std::vector<std::wstring>& paths) {
    // The message carries the handle in its wParam, as a real drop does.
    SendMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(DroppedFiles(point, paths)), 0);
  };
  drop(CentreOf(PlaceOf(Component(ids::Button2))), {orvandel::ui::Widen(second)});
  EXPECT_EQ(Text(Component(ids::Label4)), orvandel::ui::Widen(second));
  EXPECT_EQ(Text(Component(ids::Label2)), L"");
  // Elsewhere: the first source still empty. Two files at once: refused.
  drop({600, 200}, {orvandel::ui::Widen(first), orvandel::ui::Widen(second)});
  // The point is inside the form but on neither row. The same point takes a single file two lines
  // on, so it is the number of files that was refused.
  EXPECT_EQ(Text(Component(ids::Label2)), L"");
  drop({600, 200}, {orvandel::ui::Widen(first)});
  EXPECT_EQ(Text(Component(ids::Label2)), orvandel::ui::Widen(first));
  EXPECT_TRUE(IsWindowEnabled(Component(ids::Button3)));
  // Both chosen: a drop outside the rows is refused.
  drop({600, 200}, {orvandel::ui::Widen(second)});
  // The first source is kept, not replaced.
  EXPECT_EQ(Text(Component(ids::Label2)), orvandel::ui::Widen(first));
}

TEST_F(TForm1Test, At144DpiNoTwoControlsMeetAndTheYearIsCentred) {
  RECT suggested{};
  GetWindowRect(form->Handle(), &suggested);
  // Grows the window by 144 / 96 = 3 / 2 from its own top-left corner, as Windows would suggest;
  // multiplying before dividing keeps the integer result exact.
  suggested.right = suggested.left + (suggested.right - suggested.left) * 3 / 2;
  suggested.bottom = suggested.top + (suggested.bottom - suggested.top) * 3 / 2;
  SendMessageW(form->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  ExpectClearOfEachOther(form->Handle(), 6);
  const RECT caption = PlaceOf(Component(ids::Label1));
  // The tightest pair in the design: the label has the place from 40 to 196, and the button starts
  // at 200.
  EXPECT_GE(PlaceOf(Component(ids::Button1)).left - caption.right, 6);
  // The year's text rests in the middle of its field.
  const HWND year = Component(ids::SpinEdit1);
  RECT frame{};
  GetWindowRect(year, &frame);
  RECT client{};
  GetClientRect(year, &client);
  // Two points, so both corners move to screen coordinates, where they can be compared with the
  // frame.
  MapWindowPoints(year, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
  // One pixel of difference is allowed because an odd remainder cannot be split evenly: 19 spare
  // pixels become 9 and 10.
  EXPECT_LE(std::abs((client.top - frame.top) - (frame.bottom - client.bottom)), 1);
  // 26 * 144 / 96 = 39.
  EXPECT_EQ(frame.bottom - frame.top, 39);  // the designed height, scaled
  // Every caption whole in its control.
  RECT form{};
  // The local `form` hides the fixture's member, hence `this->form`.
  GetClientRect(this->form->Handle(), &form);
  for (const int id : {ids::Button1, ids::Button2, ids::Button3, ids::Button4, ids::Label1, ids::Label6}) {
    const RECT place = PlaceOf(Component(id));
    EXPECT_LE(place.right, form.right) << id;
  }
}

TEST_F(TForm1Test, TheSessionEndingCancelsARunAndLeavesNoFile) {
  MakeHistory("history.dat");
  MakeHistory("other.dat");
  HWND window = nullptr;
  // The session ends while the new file is already on disk, before it is moved into place.
  orvandel::testing::Faults faults;
  // Captures `window` by reference, since the handle is only known once the new form exists,
  // further down.
  faults.afterSync = [&window] {
    // The first message is sent and waits for the window's answer; the second is posted and
    // returns at once, so the pause after it holds the save back until the window has acted on it.
    SendMessageW(window, WM_QUERYENDSESSION, 0, 0);
    PostMessageW(window, WM_ENDSESSION, TRUE, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the window cancels meanwhile
  };
  orvandel::NativeFileSystem machine;
  orvandel::testing::FaultyFileSystem files(faults, machine);
  desktop.messages.clear();
  // The fixture's form was built without a file system of the test's choosing, so it is replaced
  // by one that saves through `files`.
  form.reset();
  form = std::make_unique<TForm1>(desktop, &files);
  window = form->Handle();
  desktop.fileAnswers.push_back(folder.Path("history.dat"));
  Click(Component(ids::Button1));
  desktop.fileAnswers.push_back(folder.Path("other.dat"));
  Click(Component(ids::Button2));
  desktop.fileAnswers.push_back(folder.Path("joined.dat"));
  Click(Component(ids::Button3));
  // Click has returned, so the cancelled run has already been wound up.
  EXPECT_FALSE(form->IsRunning());
  EXPECT_TRUE(desktop.messages.empty());  // the program ends without a word
  MSG message;
  EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  std::vector<std::string> names;
  // Lists everything in the folder, so a temporary file left behind would fail the test just as a
  // finished joined.dat would.
  for (const auto& entry : std::filesystem::directory_iterator(folder.root()))
    names.push_back(entry.path().filename().string());
  // A directory iterator promises no order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"history.dat", "other.dat"}));
}

TEST_F(TForm1Test, ASourcesLinkOpensItsDetailsFromTheMouseAndTheKeyboard) {
  desktop.fileAnswers.push_back(MakeHistory("history.dat"));
  Click(Component(ids::Button2));
  const HWND link = Component(ids::SourceSummary2);
  SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  SendMessageW(link, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(desktop.details.size(), 2u);
  EXPECT_EQ(desktop.details[0].title, "Details: history.dat");
  EXPECT_EQ(desktop.details[0].rows.at(0).value, "Records36 (36-byte records, then a 28-byte trailer)");
  EXPECT_TRUE(desktop.messages.empty());
}

TEST(DetailsDialog, ShowsTheReportAsATableAndClosesInTheSystemsWord) {
  if (!GetDC(nullptr)) GTEST_SKIP() << "no display";
  orvandel::ui::Details details{"Details: history.dat", "C:\\history.dat",
                                {{"Kind", "36-byte records"}, {"Records", "1,234"}}, std::nullopt, {}};
  {
    // Lives in a block of its own, so that this dialog without a picture is gone before the one
    // with a picture is made.
    const orvandel::ui::DetailsDialog dialog(nullptr, details);
    EXPECT_EQ(Text(dialog.Handle()), L"Details: history.dat");
    const HWND list = GetDlgItem(dialog.Handle(), orvandel::ui::DetailsDialog::kReport);
    ASSERT_TRUE(list);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(ListText(list, 1, 0), L"Records");
    EXPECT_EQ(ListText(list, 1, 1), L"1,234");
    // The button has the id IDCANCEL, which is what Escape sends in a dialog, but carries the word
    // for closing.
    EXPECT_EQ(Text(GetDlgItem(dialog.Handle(), IDCANCEL)), orvandel::ui::SystemButtonCaption(IDCLOSE, L"Close"));
    EXPECT_FALSE(GetDlgItem(dialog.Handle(), orvandel::ui::DetailsDialog::kPicture));  // none to show
  }
  details.picture = HandMadePicture();
  const orvandel::ui::DetailsDialog dialog(nullptr, details);
  const HWND picture = GetDlgItem(dialog.Handle(), orvandel::ui::DetailsDialog::kPicture);
  ASSERT_TRUE(picture);
  RECT area{};
  GetClientRect(picture, &area);
  // The picture's own 120 by 60, so no scroll bar takes a part of the area.
  EXPECT_EQ(area.right, 120);
  EXPECT_EQ(area.bottom, 60);
}

TEST(ProgressDialog, SaysWhatRunsOnWhichFileWithTheSystemsCancel) {
  if (!GetDC(nullptr)) GTEST_SKIP() << "no display";
  const orvandel::ui::ProgressDialog dialog(GetDesktopWindow(), {"Extracting 2024...", "C:\\data\\history2024.dat"}, [] {});
  EXPECT_EQ(Text(GetDlgItem(dialog.Handle(), orvandel::ui::ProgressDialog::kAction)), L"Extracting 2024...");
  EXPECT_EQ(Text(GetDlgItem(dialog.Handle(), orvandel::ui::ProgressDialog::kFile)), L"C:\\data\\history2024.dat");
  const std::wstring cancel = Text(GetDlgItem(dialog.Handle(), IDCANCEL));
  EXPECT_EQ(cancel, orvandel::ui::SystemCancelCaption());
  // Two empty captions would be equal too, so the comparison above is not enough.
  EXPECT_FALSE(cancel.empty());
}

TEST(GdiPicturePainter, PaintsAPictureAsItsShapesSay) {
  for (const double scale : {1.0, 1.5}) {
    const HDC screen = GetDC(nullptr);
    if (!screen) GTEST_SKIP() << "no display";
    const HDC memory = CreateCompatibleDC(screen);
    const int width = static_cast<int>(200 * scale), height = static_cast<int>(100 * scale);
    const orvandel::ui::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, width, height));
    ReleaseDC(nullptr, screen);
    {
      const orvandel::ui::SelectedObject selected(memory, bitmap.get());
      RECT all{0, 0, width, height};
      FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      orvandel::ui::PaintPicture(memory, HandMadePicture(), {0, 0}, scale);
      const auto at = [&](int x, int y) {
        return GetPixel(memory, static_cast<int>(std::lround(x * scale)), static_cast<int>(std::lround(y * scale)));
      };
      EXPECT_EQ(at(20, 16), RGB(200, 0, 0)) << scale;    // the tile
      EXPECT_EQ(at(10, 10), RGB(0, 0, 200)) << scale;    // its outline, inside its bounds
      EXPECT_EQ(at(9, 9), RGB(255, 255, 255)) << scale;  // nothing outside
      EXPECT_EQ(at(40, 15), RGB(0, 160, 0)) << scale;    // the line
      EXPECT_EQ(at(110, 33), RGB(250, 200, 0)) << scale;  // inside the triangle
      EXPECT_EQ(at(92, 40), RGB(255, 255, 255)) << scale; // past its long side
      EXPECT_EQ(at(100, 50), RGB(120, 0, 160)) << scale;  // the polyline
      EXPECT_EQ(at(150, 80), RGB(0, 0, 0)) << scale;     // past the picture: untouched
      // The word: dark pixels on both sides of its middle anchor, above the baseline.
      int left = 0, right = 0, below = 0;
      for (int y = 35; y < 60; ++y) {
        for (int x = 40; x < 80; ++x) {
          const COLORREF pixel = at(x, y);
          if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) >= 300) continue;
          if (y > 51) ++below;
          else (x < 60 ? left : right) += 1;
        }
      }
      EXPECT_GT(left, 5) << scale;
      EXPECT_GT(right, 5) << scale;
      EXPECT_EQ(below, 0) << scale;
    }
    DeleteDC(memory);
  }
}

TEST(Win32Services, MessageBoxesAndFiltersAsDesigned) {
  using orvandel::ui::MessageBoxFlags;
  // No is the second of the three buttons, hence MB_DEFBUTTON2, and Icon::None adds no flag.
  EXPECT_EQ(MessageBoxFlags({Message::Icon::None, "Warning", "File exists. Overwrite?",
                             Message::Buttons::YesNoCancel, Answer::No}),
            static_cast<UINT>(MB_YESNOCANCEL | MB_DEFBUTTON2));
  // Without a preferred answer the default is the first button.
  EXPECT_EQ(
      MessageBoxFlags({Message::Icon::Question, "Confirm", "?", Message::Buttons::YesNoCancel, Answer::None}),
      static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1));
  EXPECT_EQ(MessageBoxFlags({Message::Icon::Error, "Orvandel", "!", Message::Buttons::Ok, Answer::Ok}),
            static_cast<UINT>(MB_OK | MB_ICONERROR));
  const std::wstring filter = orvandel::ui::DialogFilter(orvandel::ui::OpenDialogDesign());
  // The length is given because the text contains nulls, at which the constructor would otherwise
  // stop. 13 + 6 + 10 + 4 = 33 characters are written out, and the 34th is the literal's own
  // terminator, which makes the double null that ends a filter list.
  EXPECT_EQ(filter, std::wstring(L"History File\0*.dat\0All Files\0*.*\0", 34));
}

}  // namespace
