#include "FormDesign.h"

#include <array>

#include "FormSteps.h"

namespace orvandel::ui {
namespace {

constexpr Box kForm1{68, 219, 669, 219};
constexpr Box kLabel1{40, 22, 156, 16};
constexpr Box kLabel2{40, 48, 41, 16};
constexpr Box kLabel4{40, 112, 41, 16};
constexpr Box kLabel6{360, 72, 206, 16};

// A summary line sits under its path, in the free space above the next row, and ends a gap
// before the notes beside the first row, or at the form's margin (that of the captions).
constexpr Box SummaryUnder(const Box& path, int right) {
  return {path.left, path.Bottom(), right - path.left, kLabelHeight};
}
constexpr int kBeforeTheNotes = kLabel6.left - kControlGap;
constexpr int kAtTheMargin = kForm1.width - kLabel1.left;
// The first row's line has room for the kind and count only: its days stand in the room beside
// it, above the notes and up to the margin, where a whole span and more fit.
constexpr Box kDaysOfSource1{kLabel6.left, kLabel6.top - kLabelHeight, kAtTheMargin - kLabel6.left, kLabelHeight};

constexpr std::array kDesign = {
    ControlDesign{Designed::Form1, "Form1", kForm1, "Orvandel for WS-2300/WS-3600"},
    ControlDesign{Designed::Label1, "Label1", kLabel1, "Sourcefile-1 / Quelldatei-1:"},
    ControlDesign{Designed::Label2, "Label2", kLabel2, ""},
    ControlDesign{Designed::Button1, "Button1", {200, 16, 129, 25}, "Select File #1"},
    ControlDesign{Designed::Label3, "Label3", {40, 84, 156, 16}, "Sourcefile-2 / Quelldatei-2:"},
    ControlDesign{Designed::Button2, "Button2", {200, 80, 129, 25}, "Select File #2"},
    ControlDesign{Designed::Label4, "Label4", kLabel4, ""},
    ControlDesign{Designed::Button3, "Button3", {40, 144, 289, 25}, "Concatenate Files / Dateien verbinden"},
    ControlDesign{Designed::Button4, "Button4", {344, 16, 201, 25}, "Extract Year / Jahresdatei"},
    ControlDesign{Designed::BitBtn1, "BitBtn1", {552, 144, 75, 25}, "Exit"},
    ControlDesign{Designed::SpinEdit1, "SpinEdit1", {552, 16, 65, 26}, "2000"},
    ControlDesign{Designed::Label6, "Label6", kLabel6, "Always BACKUP your original files!"},
    // The version is the project's, as its major and minor numbers.
    ControlDesign{Designed::Label5, "Label5", {360, 88, 233, 16}, "Orvandel Version v" ORVANDEL_SHORT_VERSION " BETA"},
    ControlDesign{Designed::Label7, "Label7", {376, 148, 144, 16}, kWebAddress},
    ControlDesign{Designed::SourceSummary1, "SourceSummary1", SummaryUnder(kLabel2, kBeforeTheNotes), ""},
    ControlDesign{Designed::SourceSummary2, "SourceSummary2", SummaryUnder(kLabel4, kAtTheMargin), ""},
    ControlDesign{Designed::SourceDays1, "SourceDays1", kDaysOfSource1, ""},
};

// The table is indexed by its own order.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < kDesign.size(); ++i)
    if (static_cast<std::size_t>(kDesign[i].control) != i) return false;
  return true;
}
static_assert(InOrder());

}  // namespace

const ControlDesign& DesignOf(Designed control) { return kDesign[static_cast<std::size_t>(control)]; }

std::span<const ControlDesign> FormDesign() { return kDesign; }

}  // namespace orvandel::ui
