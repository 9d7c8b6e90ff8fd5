// Designed places kept whole under a wider face, the same for both windows.
#include <gtest/gtest.h>

#include "ControlPlaces.h"
#include "FormDesign.h"

namespace orvandel::ui {
namespace {

// From the window's design: a caption and its button on one row, a wide button under them, and a
// note to the right.
const Box kCaption = DesignOf(Designed::Label1).place;
const Box kButton = DesignOf(Designed::Button1).place;
const Box kWideButton = DesignOf(Designed::Button3).place;
const Box kNote = DesignOf(Designed::Label6).place;

TEST(ControlPlaces, TheDesignedFaceChangesNothing) {
  const ControlPlace controls[] = {{kCaption, 150, 16}, {kButton, 100, 20}, {kWideButton, 250, 20}, {kNote, 0, 0}};
  const std::vector<Box> places = KeepCaptionsClear(controls, 4);
  EXPECT_EQ(places, (std::vector<Box>{kCaption, kButton, kWideButton, kNote}));
  EXPECT_EQ(Spread(controls, places), (Box{0, 0, 0, 0}));
}

TEST(ControlPlaces, AGrownCaptionPushesItsRowAlongByTheGap) {
  // The caption as a 144-DPI face measures it: wider than its place, up to the button.
  const ControlPlace controls[] = {{kCaption, 170, 16}, {kButton, 129, 25}, {kNote, 0, 0}};
  const std::vector<Box> places = KeepCaptionsClear(controls, 4);
  EXPECT_EQ(places[0], (Box{kCaption.left, kCaption.top, 170, kCaption.height}));
  EXPECT_EQ(places[1], (Box{kCaption.left + 170 + 4, kButton.top, kButton.width, kButton.height}));  // just clear
  EXPECT_EQ(places[2], kNote);                              // another band: stays
  EXPECT_FALSE(places[0].Meets(places[1]));
  EXPECT_EQ(Spread(controls, places).width, 0);  // still inside the design's right edge
}

TEST(ControlPlaces, AButtonWidensForItsCaptionAndTheFormGrows) {
  const ControlPlace controls[] = {{kWideButton, 320, 30}, {kNote, 0, 0}};
  const std::vector<Box> places = KeepCaptionsClear(controls, 4);
  EXPECT_EQ(places[0], (Box{kWideButton.left, kWideButton.top, 320, 30}));
  EXPECT_EQ(Spread(controls, places), (Box{0, 0, 0, 30 - kWideButton.height}));
}

TEST(ControlPlaces, ALineIsCutShortBeforeWhatStandsBesideIt) {
  const Box others[] = {kNote, kWideButton};
  // Beside the note: up to a gap before it. Below everything: as long as it was.
  EXPECT_EQ(CutShortBefore({40, 64, 600, 16}, others, 4), (Box{40, 64, kNote.left - 4 - 40, 16}));
  EXPECT_EQ(CutShortBefore({40, 200, 600, 16}, others, 4), (Box{40, 200, 600, 16}));
  // What starts left of the line, or at its start, is no end to it.
  EXPECT_EQ(CutShortBefore({kNote.left, 64, 100, 16}, others, 4), (Box{kNote.left, 64, 100, 16}));
}

TEST(ControlPlaces, AControlBelowMovesDownRatherThanAside) {
  const Box top{40, 10, 100, 16};
  const Box below{40, 30, 100, 16};
  const ControlPlace controls[] = {{top, 100, 28}, {below, 0, 0}};
  const std::vector<Box> places = KeepCaptionsClear(controls, 4);
  EXPECT_EQ(places[1], (Box{40, 38, 100, 16}));
}

}  // namespace
}  // namespace orvandel::ui
