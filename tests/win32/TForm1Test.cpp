// The Windows window's wiring: its controls found by their ids, as designed, clicked with the
// desktop answered by the test, and their captions and enabled states checked. Needs a display
// (under Wine, an X server).
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "ControlIds.h"
#include "FormSteps.h"
#include "ScriptedDesktop.h"
#include "Unit1.h"
#include "Wide.h"
#include "Win32Services.h"
#include "support/HistoryFixtures.h"

namespace ids = orvandel::ui::win32;
using orvandel::test::ScriptedDesktop;
using orvandel::ui::Answer;
using orvandel::ui::CurrentYear;
using orvandel::ui::Message;
namespace fixtures = orvandel::testing;

namespace {

std::wstring Text(HWND control) {
  wchar_t text[1024] = L"";
  GetWindowTextW(control, text, 1024);
  return text;
}

// A control's place in the form's client area.
RECT PlaceOf(HWND control) {
  RECT place{};
  GetWindowRect(control, &place);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

struct DesignedControl {
  int id;
  const wchar_t* windowClass;
  RECT place;  // at 96 DPI
  const wchar_t* caption;
};

constexpr RECT At(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

class TForm1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetDC(nullptr)) GTEST_SKIP() << "no display to draw the window on";
    form = std::make_unique<TForm1>(desktop);
    ShowWindow(form->Handle(), SW_SHOWNOACTIVATE);
    if (GetDpiForWindow(form->Handle()) != USER_DEFAULT_SCREEN_DPI)
      GTEST_SKIP() << "the display is not at 96 DPI";
  }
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

  fixtures::TempDir folder;
  ScriptedDesktop desktop;
  std::unique_ptr<TForm1> form;
};

TEST_F(TForm1Test, ControlsAsDesigned) {
  EXPECT_EQ(Text(form->Handle()), L"Orvandel for WS-2300/WS-3600");
  RECT client{};
  GetClientRect(form->Handle(), &client);
  EXPECT_EQ(client.right, 669);
  EXPECT_EQ(client.bottom, 219);

  const DesignedControl design[] = {
      {ids::Button1, WC_BUTTONW, At(200, 16, 129, 25), L"Select File #1"},
      {ids::Button2, WC_BUTTONW, At(200, 80, 129, 25), L"Select File #2"},
      {ids::Button3, WC_BUTTONW, At(40, 144, 289, 25), L"Concatenate Files / Dateien verbinden"},
      {ids::Button4, WC_BUTTONW, At(344, 16, 201, 25), L"Extract Year / Jahresdatei"},
      {ids::BitBtn1, WC_BUTTONW, At(552, 144, 75, 25), L"Exit"},
      {ids::Label1, WC_STATICW, At(40, 22, 156, 16), L"Sourcefile-1 / Quelldatei-1:"},
      {ids::Label3, WC_STATICW, At(40, 84, 156, 16), L"Sourcefile-2 / Quelldatei-2:"},
      {ids::Label6, WC_STATICW, At(360, 72, 206, 16), L"Always BACKUP your original files!"},
      {ids::Label5, WC_STATICW, At(360, 88, 233, 16), L"Orvandel Version v0.1 BETA"},
      {ids::Label7, WC_STATICW, At(376, 148, 144, 16), L"https://orvandel.example.org"},
  };
  for (const DesignedControl& control : design) {
    const HWND window = Component(control.id);
    ASSERT_TRUE(window) << control.id;
    wchar_t windowClass[64] = L"";
    GetClassNameW(window, windowClass, 64);
    EXPECT_EQ(_wcsicmp(windowClass, control.windowClass), 0) << control.id;
    EXPECT_EQ(Text(window), control.caption);
    const RECT place = PlaceOf(window);
    EXPECT_EQ(place.left, control.place.left) << control.id;
    EXPECT_EQ(place.top, control.place.top) << control.id;
    EXPECT_EQ(place.bottom - place.top, control.place.bottom - control.place.top) << control.id;
    if (wcscmp(control.windowClass, WC_BUTTONW) == 0) {
      EXPECT_EQ(place.right, control.place.right) << control.id;
    } else {
      EXPECT_GT(place.right, control.place.left) << control.id;  // labels as wide as their captions
    }
  }
  // The year field: the edit box with its arrows inside the designed place.
  const RECT edit = PlaceOf(Component(ids::SpinEdit1));
  const RECT arrows = PlaceOf(Component(ids::SpinEdit1Arrows));
  EXPECT_EQ(edit.left, 552);
  EXPECT_EQ(edit.top, 16);
  EXPECT_EQ(edit.bottom, 16 + 26);
  // The arrows overlap the edit box's sunken border, as up-down controls do.
  EXPECT_LE(arrows.right, 552 + 65);
  EXPECT_GE(arrows.right, 552 + 65 - 2);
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
  EXPECT_TRUE(IsWindowEnabled(Component(ids::Button3)));

  // A concatenation through the save dialog, run off the GUI thread, reported by the steps.
  const std::string output = folder.Path("out.dat");
  desktop.fileAnswers.push_back(output);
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
  SendMessageW(Component(ids::SpinEdit1Arrows), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
               reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 2000);
  EXPECT_EQ(high, CurrentYear());

  desktop.fileAnswers.push_back(MakeHistory("history.dat"));
  Click(Component(ids::Button1));
  const struct {
    const wchar_t* typed;
    int year;
  } cases[] = {{L"2100", CurrentYear()}, {L"abc", 2000}, {L"2010", 2010}};
  for (const auto& each : cases) {
    SetWindowTextW(Component(ids::SpinEdit1), each.typed);
    Click(Component(ids::Button4));  // the save dialog is cancelled
    EXPECT_EQ(desktop.dialogs.back().fileName, "history" + std::to_string(each.year) + ".dat") << each.typed;
    EXPECT_EQ(Text(Component(ids::SpinEdit1)), std::to_wstring(each.year));
  }
}

TEST_F(TForm1Test, TheLinkAsksFirstAndExitEndsTheProgram) {
  const HWND link = Component(ids::Label7);
  SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text,
            "Wollen Sie die Webseite https://orvandel.example.org in ihrem Browser aufrufen?");
  EXPECT_TRUE(desktop.openedUrls.empty());  // cancelled

  Click(Component(ids::BitBtn1));
  MSG message;
  EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

  SendMessageW(form->Handle(), WM_CLOSE, 0, 0);  // no run: closes at once
  EXPECT_FALSE(IsWindow(form->Handle()));
}

TEST(Win32Services, MessageBoxesAndFiltersAsDesigned) {
  using orvandel::ui::MessageBoxFlags;
  EXPECT_EQ(MessageBoxFlags({Message::Icon::None, "Warning", "File exists. Overwrite?",
                             Message::Buttons::YesNoCancel, Answer::No}),
            static_cast<UINT>(MB_YESNOCANCEL | MB_DEFBUTTON2));
  EXPECT_EQ(
      MessageBoxFlags({Message::Icon::Question, "Confirm", "?", Message::Buttons::YesNoCancel, Answer::None}),
      static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON1));
  EXPECT_EQ(MessageBoxFlags({Message::Icon::Error, "Orvandel", "!", Message::Buttons::Ok, Answer::Ok}),
            static_cast<UINT>(MB_OK | MB_ICONERROR));
  const std::wstring filter = orvandel::ui::DialogFilter(orvandel::ui::OpenDialogDesign());
  EXPECT_EQ(filter, std::wstring(L"History File\0*.dat\0All Files\0*.*\0", 34));
}

}  // namespace
