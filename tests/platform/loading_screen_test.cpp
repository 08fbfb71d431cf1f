/*
 * Composes the loading screen into a surface in memory and checks single pixels of it, then checks
 * the arithmetic that fits a picture into a display of another shape. The fixture loads the font
 * from an empty folder's art and puts in a picture of four plain colours and a plain bar, so the
 * colour read at a point tells which layer was drawn there. The text tests compose the same screen
 * with and without the text and compare the two, which leaves only the text's own pixels.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>

#include "platform/gl_screen.h"
#include "platform/loading_screen_picture.h"
#include "test_waves.h"

namespace platform {
namespace {

using Rgb = std::array<int, 3>;

// The six colours all differ, so one pixel is enough to tell the quarters, the bar and the box
// apart. The grey is in none of the art given: it has to come from the composing code.
constexpr Rgb kTopLeft{200, 0, 0};
constexpr Rgb kTopRight{0, 200, 0};
constexpr Rgb kBottomLeft{0, 0, 200};
constexpr Rgb kBottomRight{200, 200, 0};
constexpr Rgb kBarColour{255, 128, 0};
constexpr Rgb kBoxGrey{128, 128, 128};

SurfacePtr Solid(int width, int height, const Rgb& colour) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, colour[0], colour[1], colour[2], 255));
  return s;
}

// A 2 x 2 picture: stretched, each colour fills one quarter of the client area.
SurfacePtr Quarters() {
  // Pixel i goes to column i % 2 and row i / 2, so 1 is top right and 2 is bottom left. The order
  // of the colours below must follow this.
  SurfacePtr s = Solid(2, 2, kTopLeft);
  const Rgb colours[4] = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};
  for (int i = 0; i < 4; ++i) {
    SDL_Rect pixel{i % 2, i / 2, 1, 1};
    SDL_FillRect(s.get(), &pixel,
                 SDL_MapRGBA(s->format, colours[i][0], colours[i][1], colours[i][2], 255));
  }
  return s;
}

// Right only for four bytes a pixel with red first, and for x and y inside the surface. Rows are
// stepped by the pitch, which may be more than width * 4.
Rgb At(const SurfacePtr& s, int x, int y) {
  const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2]};
}

class LoadingScreenPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    // No pictures in an empty folder: only the font loads; the test gives its own pictures.
    art_ = LoadingArt::Load(empty_.Path());
    ASSERT_TRUE(art_.font) << "the status font is missing";
    EXPECT_FALSE(art_.picture);
    art_.picture = Quarters();
    art_.bar = Solid(227, 20, kBarColour);
  }

  testing::TempFolder empty_;
  LoadingArt art_;
};

TEST_F(LoadingScreenPicture, PictureIsStretchedOverTheClientArea) {
  // Bar and text are both off, so nothing covers the picture at the points read.
  LoadingScreen hidden{2, false, "", false};
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{640, 480}, Case{800, 600}, Case{320, 240}}) {
    SurfacePtr screen = ComposeLoadingScreen(art_, hidden, c.width, c.height);
    ASSERT_EQ(screen->w, c.width);
    EXPECT_EQ(At(screen, 0, 0), kTopLeft);
    EXPECT_EQ(At(screen, c.width - 1, 0), kTopRight);
    EXPECT_EQ(At(screen, 0, c.height - 1), kBottomLeft);
    EXPECT_EQ(At(screen, c.width - 1, c.height - 1), kBottomRight);
    // Three pixels off the middle on either side, (317, 237) and (323, 243) at 640 x 480, so that
    // rounding or blending at the seam does not decide the result.
    EXPECT_EQ(At(screen, c.width / 2 - 3, c.height / 2 - 3), kTopLeft);
    EXPECT_EQ(At(screen, c.width / 2 + 3, c.height / 2 + 3), kBottomRight);
  }
}

TEST_F(LoadingScreenPicture, BarBoxUncoversTheBarFromTheLeft) {
  struct Case {
    int bar_width;
  };
  for (const Case& c : {Case{2}, Case{50}, Case{175}, Case{227}}) {
    // A width of 50 shows the bar in columns 210 to 259, and column 260 is picture again. At 175
    // the first free column is 385, past the middle at 320, hence the other quarter's colour
    // there.
    SurfacePtr screen = ComposeLoadingScreen(art_, {c.bar_width, true, "", false}, 640, 480);
    EXPECT_EQ(At(screen, 210, 418), kBarColour) << c.bar_width;
    EXPECT_EQ(At(screen, 210 + c.bar_width - 1, 437), kBarColour) << c.bar_width;
    // The box is 22 pixels high and the bar 20: the last two rows are the box's grey.
    EXPECT_EQ(At(screen, 210, 438), kBoxGrey) << c.bar_width;
    EXPECT_EQ(At(screen, 210 + c.bar_width - 1, 439), kBoxGrey) << c.bar_width;
    // Right of the box and below it, the picture.
    const Rgb right_of_box = 210 + c.bar_width < 320 ? kBottomLeft : kBottomRight;
    EXPECT_EQ(At(screen, 210 + c.bar_width, 420), right_of_box) << c.bar_width;
    EXPECT_EQ(At(screen, 210, 440), kBottomLeft) << c.bar_width;
    EXPECT_EQ(At(screen, 209, 420), kBottomLeft) << c.bar_width;
  }
  SurfacePtr hidden = ComposeLoadingScreen(art_, {227, false, "", false}, 640, 480);
  // With the full width of 227 this point would lie on the bar, so only the flag keeps it off.
  EXPECT_EQ(At(hidden, 300, 425), kBottomLeft);
}

TEST_F(LoadingScreenPicture, StatusTextIsSilverCentredInItsLabel) {
  SurfacePtr without = ComposeLoadingScreen(art_, {2, false, "Loading Meshes", false}, 640, 480);
  SurfacePtr with = ComposeLoadingScreen(art_, {2, false, "Loading Meshes", true}, 640, 480);
  // The bounds start inside out, so the first differing pixel sets all four; if none differs,
  // right stays -1 and the check after the loops stops the test.
  int left = 640, right = -1, top = 480, bottom = -1;
  bool silver = false;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (At(with, x, y) == At(without, x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      // One pixel of pure silver is enough, as the smoothed edges of letters may be blends with
      // the picture.
      silver = silver || At(with, x, y) == Rgb{192, 192, 192};
    }
  }
  ASSERT_GE(right, 0) << "no text drawn";
  EXPECT_TRUE(silver);
  // The label: left 199, top 450, 253 x 22 pixels.
  EXPECT_GE(left, 199);
  EXPECT_LT(right, 199 + 253);
  EXPECT_GE(top, 450);
  EXPECT_LT(bottom, 450 + 22);
  EXPECT_NEAR((left + right) / 2.0, 199 + 253 / 2.0, 2.0);
  // 9-point bold at 96 dots per inch: capitals about 9 pixels high, a 12-pixel line.
  EXPECT_GE(bottom - top + 1, 8);
  EXPECT_LE(bottom - top + 1, 14);
}

TEST_F(LoadingScreenPicture, LongStatusTextStaysInsideItsLabel) {
  const std::string long_text(80, 'W');
  SurfacePtr without = ComposeLoadingScreen(art_, {2, false, long_text, false}, 640, 480);
  SurfacePtr with = ComposeLoadingScreen(art_, {2, false, long_text, true}, 640, 480);
  for (int y = 450; y < 450 + 22; ++y) {
    // Columns 198 and 452 are the first ones outside the label on each side.
    EXPECT_EQ(At(with, 199 - 1, y), At(without, 199 - 1, y));
    EXPECT_EQ(At(with, 199 + 253, y), At(without, 199 + 253, y));
  }
}

TEST_F(LoadingScreenPicture, MissingArtLeavesBlack) {
  LoadingArt nothing;
  SurfacePtr screen = ComposeLoadingScreen(nothing, {50, true, "Loading", true}, 640, 480);
  EXPECT_EQ(At(screen, 10, 10), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(screen, 215, 420), kBoxGrey);  // the box itself is still drawn
}

TEST(FitKeepingAspect, LargestCentredRectangleOfThePicturesShape) {
  struct Case {
    int pw, ph, dw, dh;
    ScreenRect expected;
  };
  const Case cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},       {640, 480, 1280, 1024, {0, 32, 1280, 960}},
      {640, 480, 1920, 1080, {240, 0, 1440, 1080}}, {1024, 768, 800, 600, {0, 0, 800, 600}},
      {320, 240, 1366, 768, {171, 0, 1024, 768}},   {800, 600, 1280, 1024, {0, 32, 1280, 960}},
  };
  for (const Case& c : cases) {
    // For 320 x 240 on 1366 x 768 the height limits the scale to 3.2, which gives 1024 x 768 and
    // leaves (1366 - 1024) / 2 = 171 at the left.
    const ScreenRect r = FitKeepingAspect(c.pw, c.ph, c.dw, c.dh);
    EXPECT_EQ(r.x, c.expected.x) << c.pw << "x" << c.ph << " on " << c.dw << "x" << c.dh;
    EXPECT_EQ(r.y, c.expected.y) << c.pw << "x" << c.ph << " on " << c.dw << "x" << c.dh;
    EXPECT_EQ(r.width, c.expected.width) << c.pw << "x" << c.ph << " on " << c.dw << "x" << c.dh;
    EXPECT_EQ(r.height, c.expected.height) << c.pw << "x" << c.ph << " on " << c.dw << "x" << c.dh;
  }
}

}  // namespace
}  // namespace platform
