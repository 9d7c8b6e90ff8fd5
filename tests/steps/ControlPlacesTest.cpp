// Designed places kept whole under a wider face, the same for both windows.
#include <gtest/gtest.h>

#include "ControlPlaces.h"

namespace orvandel::ui {
namespace {

// A caption and its button on one row, a wide button under them, and a note to the right.
const Box kCaption{40, 22, 156, 16};
const Box kButton{200, 16, 129, 25};
const Box kWideButton{40, 144, 289, 25};
const Box kNote{360, 72, 206, 16};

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
  EXPECT_EQ(places[0], (Box{40, 22, 170, 16}));
  EXPECT_EQ(places[1], (Box{40 + 170 + 4, 16, 129, 25}));  // moved just clear, not further
  EXPECT_EQ(places[2], kNote);                              // another band: stays
  EXPECT_FALSE(places[0].Meets(places[1]));
  EXPECT_EQ(Spread(controls, places).width, 0);  // still inside the design's right edge
}

TEST(ControlPlaces, AButtonWidensForItsCaptionAndTheFormGrows) {
  const ControlPlace controls[] = {{kWideButton, 320, 30}, {kNote, 0, 0}};
  const std::vector<Box> places = KeepCaptionsClear(controls, 4);
  EXPECT_EQ(places[0], (Box{40, 144, 320, 30}));
  EXPECT_EQ(Spread(controls, places), (Box{0, 0, 0, 144 + 30 - (144 + 25)}));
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
