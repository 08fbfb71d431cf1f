// The loading screen: the title over a sunny pond-and-road scene in a flat illustration style,
// with a dark panel at the bottom centre where the game draws its progress bar and status line
// (bar box at 210, 418 up to 227 x 20; status line at 199, 450, 253 x 22).
#include <cmath>
#include <numbers>

#include "canvas.h"
#include "frog_art.h"
#include "noise.h"
#include "pictures.h"

namespace art {
namespace {

// The scene is laid out in absolute pixels for this size. Many positions below are plain numbers,
// such as the sun at x = 580, so changing these constants alone would not rescale the picture.
constexpr int kWidth = 640, kHeight = 480;
constexpr float kPi = std::numbers::pi_v<float>;

// Scene bands (top edges), from the horizon down to the start meadow.
constexpr float kHorizon = 226, kRiverTop = 262, kRiverBottom = 318, kRoadTop = 342,
                kRoadBottom = 404;

// The point (x, y) is the middle of the cloud's lower part and s scales everything around it. The
// lobes are joined before filling, so a single gradient runs through the whole cloud instead of
// restarting in each circle.
void DrawCloud(Canvas& c, float x, float y, float s) {
  const Region cloud = Union({Circle(x - 30 * s, y, 20 * s), Circle(x, y - 14 * s, 28 * s),
                              Circle(x + 30 * s, y - 2 * s, 22 * s),
                              RoundedRect(x - 50 * s, y - 4 * s, x + 52 * s, y + 20 * s, 10 * s)});
  c.Fill(cloud,
         VerticalGradient(y - 40 * s, y + 20 * s, Rgb255(255, 255, 255), Rgb255(222, 236, 250)));
}

void DrawSky(Canvas& c) {
  // The sky continues 20 pixels below the horizon, under the hills drawn next, so their wavy
  // crests have sky behind them.
  c.Fill(Rect(0, 0, kWidth, kHorizon + 20),
         VerticalGradient(0, kHorizon, Rgb255(86, 170, 244), Rgb255(196, 232, 255)));
  // The sun with a soft halo and short rays.
  const float sx = 580, sy = 64;
  // Twelve rays stand 30 degrees apart, turned slightly by 0.13 radians so that none is exactly
  // level or upright. They start 46 pixels out and their round ends reach back to 42.5, which
  // leaves a small gap around the halo of radius 40.
  for (int k = 0; k < 12; ++k) {
    const float a = k * kPi / 6 + 0.13f;
    c.Fill(Capsule(sx + 46 * std::cos(a), sy + 46 * std::sin(a), sx + 60 * std::cos(a),
                   sy + 60 * std::sin(a), 3.5f),
           Rgb255(255, 226, 90), 0.9f);
  }
  // The halo goes under the disc, which covers its middle and leaves a pale ring 7 pixels wide.
  c.Fill(Circle(sx, sy, 40), Rgb255(255, 246, 170), 0.5f);
  c.Fill(Circle(sx, sy, 33),
         VerticalGradient(sy - 33, sy + 33, Rgb255(255, 236, 110), Rgb255(255, 196, 50)));
  DrawCloud(c, 82, 78, 0.9f);
  DrawCloud(c, 520, 176, 0.7f);
  DrawCloud(c, 150, 196, 0.5f);
}

void DrawLand(Canvas& c) {
  // Far hills, then the far bank meadow with a tree bearing apples.
  c.Fill(
      Band(
          0, kWidth, [](float x) { return 200 - 18 * std::sin(x / 70 + 1) - 8 * std::sin(x / 23); },
          [](float) { return kRiverTop; }),
      Rgb255(150, 206, 120));
  // The nearer hills are drawn over the far ones. Their crest stays between y = 205 and 239,
  // against 174 to 226 for the far range, so the far hills show above them in places.
  c.Fill(
      Band(
          0, kWidth, [](float x) { return 222 - 12 * std::sin(x / 55 + 3) - 5 * std::sin(x / 17); },
          [](float) { return kRiverTop; }),
      Rgb255(112, 186, 84));
  // Flat meadow hides the lower hills and runs 2 pixels past the river's top edge. The river is
  // painted later and covers that overlap, so the joint has no gap.
  c.Fill(Rect(0, 240, kWidth, kRiverTop + 2), Rgb255(98, 176, 70));

  const float tx = 560, ty = 214;
  // The trunk comes before the crown, which hides its upper part: the crown reaches down to y =
  // 234 at the centre, leaving the trunk visible from there to 252.
  c.Fill(RoundedRect(tx - 6, ty, tx + 6, 252, 3), Rgb255(120, 80, 44));
  const Region crown = Union({Circle(tx, ty - 18, 24), Circle(tx - 22, ty - 4, 17),
                              Circle(tx + 22, ty - 4, 17), Circle(tx, ty + 2, 18)});
  c.FillOutline(crown, 1.5f, Rgb255(34, 100, 40));
  c.Fill(crown, VerticalGradient(ty - 42, ty + 20, Rgb255(82, 170, 66), Rgb255(50, 130, 50)));
  for (auto [ax, ay] : {std::pair{tx - 12, ty - 14},
                        {tx + 10, ty - 22},
                        {tx + 16, ty + 2},
                        {tx - 20, ty + 4},
                        {tx + 2, ty - 2}})
    c.Fill(Circle(ax, ay, 4), Rgb255(226, 40, 40));
  // Two small bushes on the far bank.
  for (float bx : {120.0f, 330.0f}) {
    const Region b =
        Union({Circle(bx - 10, 250, 10), Circle(bx + 4, 246, 13), Circle(bx + 17, 251, 9)});
    c.Fill(b, Rgb255(70, 150, 58));
  }
}

// The ends left and right are the centres of the round caps, so the log extends 11 pixels beyond
// each of them.
void DrawLog(Canvas& c, float left, float right, float cy) {
  const float r = 11;
  const Region body = Capsule(left, cy, right, cy, r);
  c.FillOutline(body, 1.5f, Rgb255(70, 40, 20));
  c.Fill(body, VerticalGradient(cy - r, cy + r, Rgb255(170, 112, 60), Rgb255(110, 66, 32)));
  // The bound stops the grain short of the sawn end. For a log from 40 to 190 the dashes start at
  // 54, 77 and so on up to 169, and the last one ends at about 182, just before the end face at
  // 183.
  for (float x = left + 14; x < right - 16; x += 23)
    c.Fill(Capsule(x, cy - 3, x + 12, cy - 3, 1.3f), Rgb255(96, 56, 26));
  // Three shrinking ellipses, light, dark and light again, give the rings of the cut end; each
  // must be drawn after the larger one.
  c.Fill(Ellipse(right, cy, 7, r), Rgb255(236, 196, 130));
  c.Fill(Ellipse(right, cy, 4, 6.5f), Rgb255(200, 150, 90));
  c.Fill(Ellipse(right, cy, 1.5f, 2.5f), Rgb255(236, 196, 130));
}

void DrawRiver(Canvas& c) {
  c.Fill(Rect(0, kRiverTop, kWidth, kRiverBottom + 4),
         VerticalGradient(kRiverTop, kRiverBottom, Rgb255(90, 186, 232), Rgb255(44, 136, 206)));
  // The ripples come from a hash rather than a random generator, so each run draws the same
  // picture. The second argument (1, 2 or 3) gives x, y and length independent values for the same
  // k. Rows fall between 268 and 314, inside the river.
  for (int k = 0; k < 22; ++k) {
    const float x = LatticeHash(k, 1, 5) * kWidth, y = kRiverTop + 6 + LatticeHash(k, 2, 5) * 46;
    const float len = 10 + LatticeHash(k, 3, 5) * 18;
    c.Fill(Capsule(x, y, x + len, y, 1.4f), Rgb255(230, 246, 255), 0.55f);
  }
  DrawLog(c, 40, 190, 280);
  DrawLog(c, 300, 440, 302);
  // This log runs past the right edge at 640, as if it were drifting out of view.
  DrawLog(c, 520, 660, 278);
  // A lily pad with a flower.
  const Region pad = Minus(Ellipse(250, 284, 20, 9), Polygon({{250, 284}, {272, 278}, {272, 290}}));
  c.Fill(pad, Rgb255(60, 160, 70));
  // Six petals, 60 degrees apart, are each turned by their own angle to point outwards. Their
  // centres lie on a flattened ring, 5 by 3, to suit the low view of the pad.
  for (int k = 0; k < 6; ++k) {
    const float a = k * kPi / 3;
    c.Fill(Ellipse(246 + 5 * std::cos(a), 280 + 3 * std::sin(a), 5, 3, a), Rgb255(255, 170, 200));
  }
  c.Fill(Circle(246, 280, 2.5f), Rgb255(255, 220, 80));
}

void DrawHedge(Canvas& c) {
  c.Fill(Rect(0, kRiverBottom, kWidth, kRoadTop + 2),
         VerticalGradient(kRiverBottom, kRoadTop, Rgb255(110, 190, 76), Rgb255(92, 170, 64)));
  c.Fill(Rect(0, kRiverBottom, kWidth, kRiverBottom + 3), Rgb255(200, 180, 120), 0.6f);
  std::vector<Region> bushes;
  // Bushes stand 54 pixels apart but are 58 wide, from x - 28 to x + 30, so neighbours overlap
  // into a closed hedge. Skipping k = 3 and 8 leaves openings of 50 pixels; the first runs from
  // 164 to 214.
  for (int k = 0; k < 12; ++k) {
    if (k == 3 || k == 8) continue;  // the two gaps
    const float x = 26 + k * 54;
    bushes.push_back(Union({Circle(x - 14, 330, 14), Circle(x + 2, 322, 17),
                            Circle(x + 17, 330, 13), RoundedRect(x - 26, 326, x + 28, 340, 5)}));
  }
  // The bushes are merged first so that the outline follows the hedge as a whole, not each
  // overlapping bush.
  const Region hedge = Union(bushes);
  c.FillOutline(hedge, 1.5f, Rgb255(24, 84, 32));
  c.Fill(hedge, VerticalGradient(305, 340, Rgb255(74, 162, 64), Rgb255(40, 118, 48)));
  for (int k = 0; k < 40; ++k) {
    const float x = LatticeHash(k, 7, 9) * kWidth, y = 312 + LatticeHash(k, 8, 9) * 24;
    // Light leaf spots are scattered over the full width, and those whose centre misses the hedge
    // are dropped. This keeps the gaps clear, and fewer than 40 spots may appear.
    if (hedge.inside(x, y)) c.Fill(Circle(x, y, 2.2f), Rgb255(120, 200, 90), 0.7f);
  }
}

void DrawWheel(Canvas& c, float x, float y, float r) {
  c.Fill(Circle(x, y, r), Rgb255(30, 30, 34));
  c.Fill(Circle(x, y, r * 0.45f), Rgb255(190, 190, 200));
}

// A small red car driving left.
void DrawCar(Canvas& c, float x, float y) {
  const Region body = Union(
      {RoundedRect(x, y - 12, x + 74, y + 6, 7), RoundedRect(x + 14, y - 28, x + 56, y - 8, 9)});
  c.FillOutline(body, 1.5f, Rgb255(90, 16, 20));
  c.Fill(body, VerticalGradient(y - 28, y + 6, Rgb255(250, 80, 70), Rgb255(196, 30, 36)));
  c.Fill(RoundedRect(x + 19, y - 24, x + 33, y - 12, 3), Rgb255(190, 230, 255));
  c.Fill(RoundedRect(x + 37, y - 24, x + 51, y - 12, 3), Rgb255(190, 230, 255));
  c.Fill(Circle(x + 4, y - 4, 3), Rgb255(255, 240, 150));
  DrawWheel(c, x + 17, y + 6, 8);
  DrawWheel(c, x + 57, y + 6, 8);
}

// A yellow truck with a blue box, driving right.
void DrawTruck(Canvas& c, float x, float y) {
  // Here x is the rear end, as the cab sits to the right of the box. Both are outlined together,
  // then filled separately because their colours differ.
  const Region box = RoundedRect(x, y - 34, x + 92, y + 4, 4);
  const Region cab = Union({RoundedRect(x + 94, y - 24, x + 124, y + 4, 6),
                            RoundedRect(x + 94, y - 10, x + 130, y + 4, 4)});
  c.FillOutline(Union({box, cab}), 1.5f, Rgb255(30, 30, 60));
  c.Fill(box, VerticalGradient(y - 34, y + 4, Rgb255(80, 140, 240), Rgb255(44, 90, 196)));
  c.Fill(Capsule(x + 8, y - 15, x + 84, y - 15, 2), Rgb255(255, 255, 255), 0.5f);
  c.Fill(cab, VerticalGradient(y - 24, y + 4, Rgb255(255, 214, 60), Rgb255(236, 160, 20)));
  c.Fill(RoundedRect(x + 108, y - 20, x + 121, y - 9, 3), Rgb255(190, 230, 255));
  c.Fill(Circle(x + 127, y - 3, 2.5f), Rgb255(255, 250, 200));
  DrawWheel(c, x + 20, y + 5, 8);
  DrawWheel(c, x + 40, y + 5, 8);
  DrawWheel(c, x + 110, y + 5, 8);
}

void DrawRoad(Canvas& c) {
  c.Fill(Rect(0, kRoadTop, kWidth, kRoadBottom), Rgb255(84, 86, 96));
  c.Fill(Rect(0, kRoadTop, kWidth, kRoadTop + 3), Rgb255(236, 236, 236));
  c.Fill(Rect(0, kRoadBottom - 3, kWidth, kRoadBottom), Rgb255(236, 236, 236));
  const float mid = (kRoadTop + kRoadBottom) / 2;
  // Centre dashes are 24 pixels long with gaps of 20, along the middle row at y = 373.
  for (float x = 6; x < kWidth; x += 44)
    c.Fill(Rect(x, mid - 1.5f, x + 24, mid + 1.5f), Rgb255(250, 214, 70));
  // The vehicles come after the road markings so that they cover the lines they stand on.
  DrawCar(c, 440, 362);
  DrawTruck(c, 196, 390);
}

void DrawMeadow(Canvas& c) {
  c.Fill(Rect(0, kRoadBottom, kWidth, kHeight),
         VerticalGradient(kRoadBottom, kHeight, Rgb255(124, 204, 82), Rgb255(86, 168, 58)));
  // Flowers and tufts scattered around, away from the status panel.
  for (int k = 0; k < 70; ++k) {
    const float x = LatticeHash(k, 11, 3) * kWidth,
                y = kRoadBottom + 8 + LatticeHash(k, 12, 3) * 68;
    // The skipped range is the panel's span, 180 to 460, widened by 12 pixels on each side so that
    // petals don't touch its frame. Keep the two in step.
    if (x > 168 && x < 472) continue;
    if (k % 3 == 0) {
      c.Fill(Polygon({{x - 4, y + 4}, {x - 1, y - 6}, {x + 1, y + 4}}), Rgb255(60, 140, 44));
      c.Fill(Polygon({{x, y + 4}, {x + 4, y - 4}, {x + 4, y + 4}}), Rgb255(60, 140, 44));
    } else {
      const Color petal = k % 3 == 1 ? Rgb255(255, 255, 255) : Rgb255(255, 210, 230);
      for (int p = 0; p < 5; ++p) {
        const float a = p * 2 * kPi / 5;
        c.Fill(Circle(x + 3 * std::cos(a), y + 3 * std::sin(a), 2.2f), petal);
      }
      c.Fill(Circle(x, y, 1.8f), Rgb255(255, 200, 40));
    }
  }
}

// A bee buzzing along a dotted loop.
void DrawBee(Canvas& c, float x, float y) {
  // The formula gives the bee's own position at k = 0, so the trail joins it. Each dot then moves
  // 6 pixels back and 0.55 radians around a circle of radius 16; at k = 11 the angle is 6.05,
  // almost one full turn.
  for (int k = 1; k < 12; ++k) {
    const float a = k * 0.55f;  // a loop-the-loop trailing behind
    c.Fill(Circle(x - 6 * k + 16 * std::sin(a), y + 16 * std::cos(a) - 16 + 0.8f * k, 1.6f),
           Rgb255(255, 255, 255), 0.85f);
  }
  const Region body = Ellipse(x, y, 17, 12);
  // Wings go before the body so that their lower ends are hidden behind it.
  c.Fill(Ellipse(x - 5, y - 14, 8, 11, -0.4f), Rgb255(235, 248, 255), 0.85f);
  c.Fill(Ellipse(x + 6, y - 15, 7, 10, 0.4f), Rgb255(235, 248, 255), 0.85f);
  c.FillOutline(body, 1.5f, Rgb255(40, 30, 10));
  c.Fill(body, Rgb255(255, 206, 40));
  // The stripes are plain rectangles taller than the body, cut to its curve by the intersection.
  for (float sx : {-6.0f, 3.0f})
    c.Fill(Intersect(body, Rect(x + sx, y - 14, x + sx + 5, y + 14)), Rgb255(40, 30, 10));
  c.Fill(Polygon({{x - 17, y - 2}, {x - 25, y + 1}, {x - 17, y + 3}}), Rgb255(40, 30, 10));
  c.Fill(Circle(x + 11, y - 3, 2.5f), Rgb255(20, 20, 20));
}

// The dark panel under the progress bar and the status line.
void DrawStatusPanel(Canvas& c) {
  // These numbers must follow the positions at which the game draws. The bar box covers 210 to 437
  // by 418 to 438, so the recess below leaves 4 pixels around it. The status line, 199 to 452 by
  // 450 to 472, fits inside the panel under the recess.
  const Region panel = RoundedRect(180, 406, 460, 478, 14);
  c.FillOutline(panel, 2, Rgb255(250, 214, 80), 0.9f);
  c.Fill(panel, VerticalGradient(406, 478, Rgb255(30, 58, 36), Rgb255(18, 36, 24)));
  c.Fill(RoundedRect(206, 414, 441, 442, 6), Rgb255(8, 16, 10));
  // Subtracting a rectangle 1 pixel smaller on each side leaves a thin frame around the recess.
  c.Fill(Minus(RoundedRect(206, 414, 441, 442, 6), RoundedRect(207, 415, 440, 441, 5)),
         Rgb255(110, 150, 100), 0.7f);
}

void DrawTitle(Canvas& c, FontBook& fonts) {
  // The gradient is set in canvas rows chosen for a title whose top is at 22, so it has to move
  // with the title.
  const Paint gold = VerticalGradient(30, 125, Rgb255(255, 244, 120), Rgb255(255, 146, 30));
  DrawText(c, fonts, "Pondix", kWidth / 2.0f, 22, {118, gold, 7, Rgb255(22, 78, 30), 7, 0.35f});
  const Paint white = [](float, float) { return Rgb255(255, 255, 255); };
  DrawText(c, fonts, "Hop the road \u2022 ride the logs \u2022 catch the apple!", kWidth / 2.0f,
           150, {19, white, 3, Rgb255(22, 78, 30)});
}

}  // namespace

Image LoadingScreen(FontBook& fonts) {
  Canvas c(kWidth, kHeight);
  // The order matters: the scene is painted from back to front, and several bands spill a few
  // pixels into the next one, which then covers the excess. The frog stands in front of road and
  // meadow, left of the panel, and the bee with its trail stays to the right of it. The title
  // comes last, over the sky.
  DrawSky(c);
  DrawLand(c);
  DrawRiver(c);
  DrawHedge(c);
  DrawRoad(c);
  DrawMeadow(c);
  DrawStatusPanel(c);
  DrawSittingFrog(c, 92, 372, 128);
  DrawBee(c, 574, 440);
  DrawTitle(c, fonts);
  return c.ToImage();
}

}  // namespace art
