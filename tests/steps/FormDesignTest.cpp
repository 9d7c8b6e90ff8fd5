// The main window's design, which both windows place their controls by.
#include <gtest/gtest.h>

#include <string>

#include "FormDesign.h"

namespace orvandel::ui {
namespace {

// Every control lies inside the form, and two controls beside each other keep the design's gap:
// the summary lines, which the design fits into the free space, included.
TEST(FormDesign, ControlsKeepClearOfEachOtherInsideTheForm) {
  const Box form = DesignOf(Designed::Form1).place;
  const std::span<const ControlDesign> design = FormDesign().subspan(1);
  for (const ControlDesign& one : design) {
    EXPECT_TRUE(one.place.left >= 0 && one.place.top >= 0 && one.place.Right() <= form.width &&
                one.place.Bottom() <= form.height)
        << one.name;
    for (const ControlDesign& other : design) {
      if (&one == &other) continue;
      const Box widened{one.place.left - kControlGap, one.place.top, one.place.width + 2 * kControlGap,
                        one.place.height};
      EXPECT_FALSE(widened.Meets(other.place)) << one.name << " and " << other.name;
    }
  }
}

TEST(FormDesign, TheVersionCaptionNamesTheProjectsVersion) {
  const std::string version = ORVANDEL_PROJECT_VERSION;  // major.minor.patch
  const std::string majorMinor = version.substr(0, version.rfind('.'));
  EXPECT_EQ(DesignOf(Designed::Label5).caption, "Orvandel Version v" + majorMinor + " BETA");
}

}  // namespace
}  // namespace orvandel::ui
