// The skin and monitor pictures the build writes into the program directory.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/make_region.h"
#include "config/picture_file.h"

namespace config {
namespace {

const std::filesystem::path kBin = PONDIX_BIN_DIR;

bool Covered(const std::vector<RegionRect>& rects, int x, int y) {
  for (const RegionRect& r : rects) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

TEST(ShippedSkin, OutlineTakes192RowRectanglesAndLeavesTheBlackMarginOut) {
  const auto skin = ReadPicture(kBin / "skin.bmp");
  ASSERT_TRUE(skin);
  ASSERT_EQ(skin->width, 280);
  ASSERT_EQ(skin->height, 180);
  ASSERT_EQ(skin->at(0, 0), 0x000000u);

  const auto outline = MakeRegion(*skin);
  EXPECT_EQ(outline.size(), 192u);
  // Exactly the non-black pixels are inside: the margin is cut away and there are no holes.
  int wrong = 0;
  for (int y = 0; y < skin->height; ++y) {
    for (int x = 0; x < skin->width; ++x) {
      if (Covered(outline, x, y) != (skin->at(x, y) != 0)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  // The margin runs all round: the border rows and columns are all outside.
  for (int x = 0; x < skin->width; ++x) {
    EXPECT_FALSE(Covered(outline, x, 0) || Covered(outline, x, skin->height - 1)) << x;
  }
  for (int y = 0; y < skin->height; ++y) {
    EXPECT_FALSE(Covered(outline, 0, y) || Covered(outline, skin->width - 1, y)) << y;
  }
}

TEST(ShippedSkin, HasABrightTitleStripOverADarkGreenBody) {
  const auto skin = ReadPicture(kBin / "skin.bmp");
  ASSERT_TRUE(skin);
  auto green = [](std::uint32_t c) { return int((c >> 8) & 0xFF); };
  auto red = [](std::uint32_t c) { return int(c >> 16); };
  // Behind the title and in the middle of the body.
  const std::uint32_t title = skin->at(100, 12), body = skin->at(140, 100);
  EXPECT_GT(green(title), 130);
  EXPECT_GT(red(title), 20);
  EXPECT_GE(green(body), 50);
  EXPECT_LE(green(body), 90);
  EXPECT_LT(red(body), 20);
}

TEST(ShippedMonitor, ScreenAndSurroundAreTheSeeThroughColour) {
  const auto monitor = ReadPicture(kBin / "monitor.bmp");
  ASSERT_TRUE(monitor);
  ASSERT_EQ(monitor->width, 131);
  ASSERT_EQ(monitor->height, 104);
  constexpr std::uint32_t kSeeThrough = 0xFF00FF;
  int screen_wrong = 0;
  for (int y = 9; y < 9 + 82; ++y) {
    for (int x = 11; x < 11 + 109; ++x) screen_wrong += monitor->at(x, y) != kSeeThrough;
  }
  EXPECT_EQ(screen_wrong, 0);
  for (auto [x, y] : {std::pair{0, 0}, {130, 0}, {0, 103}, {130, 103}}) {
    EXPECT_EQ(monitor->at(x, y), kSeeThrough) << x << "," << y;
  }
  // The casing around the screen is drawn.
  EXPECT_NE(monitor->at(6, 50), kSeeThrough);
  EXPECT_NE(monitor->at(65, 94), kSeeThrough);
}

}  // namespace
}  // namespace config
