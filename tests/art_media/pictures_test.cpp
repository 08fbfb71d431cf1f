// The generated pictures, read back with SDL_LoadBMP as the game reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "media_files.h"

namespace art_media {
namespace {

// The numbers go up in twos: caust0.bmp, caust2.bmp, up to caust30.bmp.
std::vector<std::string> CausticNames() {
  std::vector<std::string> names;
  for (int i = 0; i < 16; ++i) names.push_back("caust" + std::to_string(2 * i) + ".bmp");
  return names;
}

// The Rec. 601 luma weights add up to 1, so the result stays on the 0 to 255 scale of the
// channels.
double Luminance(const Pixel& p) {
  return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
}

// Mean absolute difference of the three colours, from 0 to 255; alpha is left out. Pixels that
// differ by 30 in red alone are 10 apart.
double PixelDifference(const Pixel& a, const Pixel& b) {
  return (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) / 3.0;
}

// Mean difference between column a and column b, top to bottom.
double ColumnDifference(const Picture& p, int a, int b) {
  double sum = 0;
  for (int y = 0; y < p.height; ++y) sum += PixelDifference(p.at(a, y), p.at(b, y));
  return sum / p.height;
}

// Has the same signature as ColumnDifference, so that ExpectTilesAlong can take either one.
double RowDifference(const Picture& p, int a, int b) {
  double sum = 0;
  for (int x = 0; x < p.width; ++x) sum += PixelDifference(p.at(x, a), p.at(x, b));
  return sum / p.width;
}

// Pairs pixels by index, so both pictures need the same dimensions.
double PictureDifference(const Picture& a, const Picture& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    sum += PixelDifference(a.pixels[i], b.pixels[i]);
  return sum / a.pixels.size();
}

// A tiling picture continues across its edges: the step from the last column to the first is
// like the steps between the columns next to it, and much smaller than the difference of two
// columns half a picture apart (which a seam would show). The same holds for rows.
void ExpectTilesAlong(const Picture& p, int n, double (*difference)(const Picture&, int, int)) {
  std::vector<double> steps(n);
  double mean = 0;
  for (int i = 0; i < n; ++i) steps[i] = difference(p, i, (i + 1) % n);
  // The wrap step is kept out of the mean, so a seam cannot raise the measure it is held against.
  for (int i = 0; i + 1 < n; ++i) mean += steps[i] / (n - 1);
  // The neighbours of the wrap are the steps 126 to 127 and 0 to 1 when n is 128.
  const double wrap = steps[n - 1], beside = std::max(steps[n - 2], steps[0]);
  // The extra 1 leaves room for rounding where the picture is almost flat at its edges and beside
  // is close to 0.
  EXPECT_LE(wrap, 1.5 * beside + 1);
  // Without this check a plain, even picture would pass, since its wrap step is 0 too.
  EXPECT_GT(difference(p, n / 2, 0), 2 * mean) << "the picture has detail a seam would show";
}

void ExpectTiles(const Picture& p) {
  {
    // Each trace lives in its own block, so a failure names just the direction being checked.
    SCOPED_TRACE("across the left and right edges");
    ExpectTilesAlong(p, p.width, ColumnDifference);
  }
  {
    SCOPED_TRACE("across the top and bottom edges");
    ExpectTilesAlong(p, p.height, RowDifference);
  }
}

TEST(Pictures, EachLoadsWithItsSize) {
  struct Case {
    std::string name;
    int width, height;
  };
  std::vector<Case> cases = {{"clouds.bmp", 256, 256},  {"credits.bmp", 256, 128},
                             {"loading.bmp", 640, 480}, {"loadbar.bmp", 227, 20},
                             {"preview.bmp", 109, 82},  {"icon32.bmp", 32, 32},
                             {"icon16.bmp", 16, 16}};
  for (const std::string& name : CausticNames()) cases.push_back({name, 128, 128});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture p = LoadPicture(c.name);
    // These checks do not stop the loop, so one wrong picture does not hide the results for the
    // others. A picture that failed to load reports 0 by 0 here.
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.height, c.height);
  }
}

TEST(Pictures, CausticFramesTileAndLoopSmoothly) {
  std::vector<Picture> frames;
  for (const std::string& name : CausticNames()) {
    SCOPED_TRACE(name);
    frames.push_back(LoadPicture(name));
    // Stops before ExpectTiles when the load failed, since the step arrays there need at least two
    // lines.
    ASSERT_EQ(frames.back().width, 128);
    ExpectTiles(frames.back());
  }
  double least = 1e9, most = 0;
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    const double d = PictureDifference(frames[i], frames[i + 1]);
    least = std::min(least, d);
    most = std::max(most, d);
  }
  // The step from frame 15 back to frame 0 is judged by the 15 steps inside the sequence. If those
  // run from 2 to 4, the wrap has to be above 1 and below 6.
  const double wrap = PictureDifference(frames.back(), frames.front());
  EXPECT_GT(least, 0.5) << "every frame moves on from the one before";
  EXPECT_LT(wrap, 1.5 * most) << "the last frame flows into the first";
  EXPECT_GT(wrap, 0.5 * least) << "the cycle does not pause at the wrap";
  // Frame 8 is half a cycle from frame 0 and so should be far from it. Frames that barely leave
  // their starting point would fail here: with a wrap of 3, the difference must exceed 4.5.
  EXPECT_GT(PictureDifference(frames[0], frames[8]), 1.5 * wrap) << "the frames form a cycle";
}

TEST(Pictures, CloudsTile) {
  ExpectTiles(LoadPicture("clouds.bmp"));
}

TEST(Pictures, LoadingScreenIsDarkAndCalmUnderTheBarAndStatusLine) {
  const Picture p = LoadPicture("loading.bmp");
  // Picture::at does no bounds check, so the size is confirmed before fixed coordinates are read.
  ASSERT_EQ(p.width, 640);
  struct Area {
    const char* what;
    int left, top, width, height;
  };
  // The bar's area has the 227 by 20 size of loadbar.bmp.
  for (const Area& a :
       {Area{"progress bar", 210, 418, 227, 20}, Area{"status line", 199, 450, 253, 22}}) {
    SCOPED_TRACE(a.what);
    double sum = 0, brightest = 0;
    for (int y = a.top; y < a.top + a.height; ++y)
      for (int x = a.left; x < a.left + a.width; ++x) {
        sum += Luminance(p.at(x, y));
        brightest = std::max(brightest, Luminance(p.at(x, y)));
      }
    // Silver text (192) and the bar stay readable over it.
    EXPECT_LT(sum / (a.width * a.height), 50);
    // The peak is limited as well as the mean, because a small bright spot would vanish in the
    // average of the bar's 4540 pixels.
    EXPECT_LT(brightest, 110);
  }
}

TEST(Pictures, PreviewIsTheLoadingScreenInSmall) {
  const Picture big = LoadPicture("loading.bmp"), small = LoadPicture("preview.bmp");
  ASSERT_EQ(big.width, 640);
  ASSERT_EQ(small.width, 109);
  // Average the loading screen over each preview pixel's footprint (whole pixels whose centre
  // falls inside it) and compare.
  double total = 0;
  for (int y = 0; y < small.height; ++y)
    for (int x = 0; x < small.width; ++x) {
      // Rounding both edges down makes neighbouring footprints meet without gap or overlap:
      // preview column 0 covers columns 0 to 4 and column 1 covers 5 to 10. Each footprint is five
      // or six pixels wide, so n is not zero.
      const int x0 = x * big.width / small.width, x1 = (x + 1) * big.width / small.width;
      const int y0 = y * big.height / small.height, y1 = (y + 1) * big.height / small.height;
      // Pixel's channels are ints, so it can hold the sums: at most 36 pixels of 255, or 9180.
      Pixel mean{0, 0, 0};
      int n = 0;
      for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i, ++n) {
          mean.r += big.at(i, j).r;
          mean.g += big.at(i, j).g;
          mean.b += big.at(i, j).b;
        }
      // Integer division drops the fraction, which shifts a channel by less than one level, well
      // inside the limit of 8 below.
      mean = {mean.r / n, mean.g / n, mean.b / n};
      total += PixelDifference(mean, small.at(x, y));
    }
  EXPECT_LT(total / (small.width * small.height), 8);
}

TEST(Pictures, IconsAreAFrogFaceOnATransparentGround) {
  for (int size : {32, 16}) {
    SCOPED_TRACE(size);
    const Picture p = LoadPicture("icon" + std::to_string(size) + ".bmp");
    ASSERT_EQ(p.width, size);
    EXPECT_TRUE(p.has_alpha);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(p.at(x, y).a, 0) << "corner " << x << "," << y;
    // A point on the vertical centre line, a little below the middle: (16, 20) in the large icon
    // and (8, 10) in the small one.
    const Pixel& face = p.at(size / 2, size * 5 / 8);
    EXPECT_EQ(face.a, 255);
    EXPECT_GT(face.g, face.r + 40);
    EXPECT_GT(face.g, face.b + 40);
  }
}

TEST(Pictures, LoadBarIsGreenWithCornersOnTheGreyOfItsBox) {
  const Picture p = LoadPicture("loadbar.bmp");
  ASSERT_EQ(p.width, 227);
  // 226 and 19 are the last column and row of the 227 by 20 picture.
  for (auto [x, y] : {std::pair{0, 0}, {226, 0}, {0, 19}, {226, 19}}) {
    EXPECT_NEAR(p.at(x, y).r, 128, 2);
    EXPECT_NEAR(p.at(x, y).g, 128, 2);
    EXPECT_NEAR(p.at(x, y).b, 128, 2);
  }
  // Three columns in from either end, and the exact centre, so the green has to run the whole
  // length of the bar.
  for (int x : {3, 113, 223}) {
    const Pixel& mid = p.at(x, 12);
    EXPECT_GT(mid.g, mid.r + 40) << "column " << x;
    EXPECT_GT(mid.g, mid.b + 40) << "column " << x;
  }
}

}  // namespace
}  // namespace art_media
