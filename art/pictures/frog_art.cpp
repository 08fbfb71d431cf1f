/*
 * Paints the frog as a stack of filled shapes, from back to front, on a canvas supplied by the
 * caller. Positions and sizes are fractions of the width, so one set of numbers serves a small
 * icon and a large illustration, while thin strokes have a minimum in pixels. The sitting figure
 * lays down legs, feet and body first, then calls the face routine to put the head on top. Both
 * share the palette below and keep no state between calls.
 */
#include "frog_art.h"

#include <algorithm>
#include <numbers>

namespace art {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

const Color kSkin = Rgb255(104, 196, 64);
const Color kSkinLight = Rgb255(150, 222, 92);
const Color kSkinDark = Rgb255(70, 150, 44);
const Color kRim = Rgb255(22, 78, 28);
const Color kBelly = Rgb255(214, 236, 150);

}  // namespace

void DrawFrogFace(Canvas& canvas, float cx, float cy, float width, bool fine) {
  const float w = width;
  const Region head = Ellipse(cx, cy, 0.5f * w, 0.33f * w);
  const Region bumps = Union({Circle(cx - 0.27f * w, cy - 0.3f * w, 0.2f * w),
                              Circle(cx + 0.27f * w, cy - 0.3f * w, 0.2f * w)});
  // The floor of 1 pixel keeps the rim visible on small faces: at width 24 the fraction gives
  // 0.84, which becomes 1.
  const float rim = std::max(0.035f * w, 1.0f);
  // Outlining head and eye bumps as one union avoids rim lines where they overlap. The skin fill
  // must follow, with the same union.
  canvas.FillOutline(Union({head, bumps}), rim, kRim);
  const Paint skin = VerticalGradient(cy - 0.5f * w, cy + 0.33f * w, kSkinLight, kSkin);
  canvas.Fill(Union({head, bumps}), skin);

  for (float side : {-1.0f, 1.0f}) {
    const float ex = cx + side * 0.27f * w, ey = cy - 0.3f * w;
    canvas.Fill(Circle(ex, ey, 0.14f * w), Rgb255(255, 255, 255));
    // Subtracting side * 0.02 moves both pupils towards the nose. The highlight below is shifted
    // left on both eyes instead, so the light seems to come from one side.
    const float px = ex - side * 0.02f * w, py = ey - 0.01f * w;
    canvas.Fill(Circle(px, py, 0.08f * w), Rgb255(20, 24, 20));
    if (fine) canvas.Fill(Circle(px - 0.03f * w, py - 0.03f * w, 0.03f * w), Rgb255(255, 255, 255));
    canvas.Fill(Ellipse(cx + side * 0.3f * w, cy + 0.08f * w, 0.075f * w, 0.05f * w),
                Rgb255(255, 150, 170), 0.8f);
    if (fine) canvas.Fill(Circle(cx + side * 0.07f * w, cy - 0.1f * w, 0.02f * w), kRim);
  }
  // A wide, happy mouth.
  canvas.Fill(Arc(cx, cy - 0.14f * w, 0.3f * w, 0.5f, kPi - 0.5f, std::max(0.022f * w, 0.6f)),
              kRim);
}

void DrawSittingFrog(Canvas& canvas, float cx, float cy, float width) {
  const float w = width;
  // Back legs folded at the sides, feet splayed in front.
  std::vector<Region> legs, feet;
  for (float side : {-1.0f, 1.0f}) {
    legs.push_back(
        Ellipse(cx + side * 0.36f * w, cy + 0.42f * w, 0.2f * w, 0.14f * w, side * 0.5f));
    for (int toe = -1; toe <= 1; ++toe) {
      // The toes fan out around 0.47 w, at 0.41, 0.47 and 0.53 w from the centre line; side
      // mirrors them.
      const float fx = cx + side * (0.47f * w + toe * 0.06f * w), fy = cy + 0.58f * w;
      feet.push_back(Capsule(cx + side * 0.42f * w, cy + 0.5f * w, fx, fy, 0.035f * w));
      feet.push_back(Circle(fx, fy, 0.045f * w));
    }
    // front feet
    for (int toe = -1; toe <= 1; ++toe) {
      const float fx = cx + side * (0.17f * w + toe * 0.05f * w), fy = cy + 0.62f * w;
      feet.push_back(Capsule(cx + side * 0.17f * w, cy + 0.45f * w, fx, fy, 0.03f * w));
      feet.push_back(Circle(fx, fy, 0.038f * w));
    }
  }
  const Region body = Ellipse(cx, cy + 0.3f * w, 0.36f * w, 0.3f * w);
  // The rim goes around the whole silhouette first. Feet, legs and body are then filled
  // separately, each over the one before, so no dark line separates them.
  const Region all = Union({Union(legs), Union(feet), body});
  canvas.FillOutline(all, std::max(0.02f * w, 1.0f), kRim);
  canvas.Fill(Union(feet), kSkinDark);
  canvas.Fill(Union(legs), VerticalGradient(cy + 0.3f * w, cy + 0.56f * w, kSkin, kSkinDark));
  canvas.Fill(body, VerticalGradient(cy, cy + 0.6f * w, kSkin, kSkinDark));
  canvas.Fill(Ellipse(cx, cy + 0.38f * w, 0.22f * w, 0.2f * w), kBelly);
  // front arms over the belly's sides
  for (float side : {-1.0f, 1.0f})
    canvas.Fill(Capsule(cx + side * 0.25f * w, cy + 0.25f * w, cx + side * 0.17f * w, cy + 0.5f * w,
                        0.05f * w),
                kSkin);
  // Drawn last because the head must hide the top of the body: at 0.8 w it reaches 0.264 w below
  // cy, while the body starts at cy.
  DrawFrogFace(canvas, cx, cy, 0.8f * w, true);
}

}  // namespace art
