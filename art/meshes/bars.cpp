// The status bars and their marker wheel, in camera units. The markers travel from -0.75 to
// +0.75 along a bar; the bars sit a little behind the wheel so it always shows in front.
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace art::meshes {
namespace {

const glm::vec3 kBarScale{0.012f, 0.0045f, 0.013f};
const glm::vec3 kWheelScale{0.01f, 0.007f, 0.007f};

}  // namespace

Mesh MakeScoreBar() {
  Mesh m;
  const int cream = m.AddMaterial(Colour(1.0f, 0.96f, 0.82f, 0.35f, 0.3f));
  const int edge = m.AddMaterial(Colour(0.35f, 0.22f, 0.12f, 0.1f));
  const int red = m.AddMaterial(Colour(0.9f, 0.08f, 0.08f, 0.35f, 0.6f));
  const int leaf = m.AddMaterial(Colour(0.3f, 0.8f, 0.2f, 0.3f));

  AddBox(m, Brush{}.With(edge), {-0.82f, -0.04f, 0.006f}, {0.82f, 0.04f, 0.024f}, 0.012f);
  AddBox(m, Brush{}.With(cream), {-0.8f, -0.027f, -0.002f}, {0.8f, 0.027f, 0.012f}, 0.01f);
  // A tick where the marker stops after each apple, and an apple at the goal.
  for (int k = 1; k <= 5; ++k) {
    const float x = -0.75f + 0.29f * float(k);
    AddBox(m, Brush{}.With(red), {x - 0.011f, -0.042f, -0.008f}, {x + 0.011f, 0.042f, 0.01f},
           0.006f);
  }
  AddEllipsoid(m, Brush{}.With(red), {0.88f, 0, 0}, {0.045f, 0.045f, 0.02f}, 12, 6);
  AddBox(m, Brush{}.With(leaf).At(Move({0.9f, 0.055f, -0.01f}) * Turn(-35, {0, 0, 1})),
         {-0.018f, -0.007f, -0.004f}, {0.018f, 0.007f, 0.004f});
  ToFileUnits(m, kBarScale);
  return m;
}

Mesh MakeEnergyBar() {
  Mesh m;
  const int back = m.AddMaterial(Colour(0.15f, 0.16f, 0.22f, 0.1f));
  AddBox(m, Brush{}.With(back), {-0.89f, -0.042f, 0.004f}, {0.79f, 0.042f, 0.024f}, 0.012f);
  // Ten cells, one per 10 energy, red on the left through yellow to green on the right.
  const glm::vec3 red(0.95f, 0.12f, 0.08f), yellow(1.0f, 0.85f, 0.1f), green(0.25f, 0.9f, 0.2f);
  for (int k = 0; k < 10; ++k) {
    const float t = float(k) / 9;
    const glm::vec3 c =
        t < 0.5f ? glm::mix(red, yellow, t * 2) : glm::mix(yellow, green, t * 2 - 1);
    const int cell = m.AddMaterial(Colour(c.r, c.g, c.b, 0.35f, 0.4f));
    const float x0 = -0.85f + 0.16f * float(k);
    AddBox(m, Brush{}.With(cell), {x0 + 0.008f, -0.028f, -0.004f}, {x0 + 0.152f, 0.028f, 0.01f},
           0.008f);
  }
  ToFileUnits(m, kBarScale);
  return m;
}

Mesh MakeWheel() {
  Mesh m;
  const int tyre = m.AddMaterial(Colour(0.12f, 0.12f, 0.14f, 0.05f, 0.3f));
  const int rim = m.AddMaterial(Colour(1.0f, 0.85f, 0.1f, 0.35f, 0.6f));
  const int hub = m.AddMaterial(Colour(0.9f, 0.15f, 0.1f, 0.35f, 0.6f));
  // The lathe's axis y becomes the axle along z, so the wheel faces the camera.
  const Brush axle = Brush{}.At(Turn(90, {1, 0, 0}));
  // A small marker on screen: 14 slices read as round, and the spokes need no chamfer.
  AddLathe(m, axle.With(tyre).Smooth(50),
           {{0.034f, -0.016f},
            {0.047f, -0.016f},
            {0.05f, 0},
            {0.047f, 0.016f},
            {0.034f, 0.016f},
            {0.034f, -0.016f}},
           14);
  AddLathe(m, axle.With(rim).Smooth(30),
           {{0, -0.008f}, {0.036f, -0.008f}, {0.036f, 0.008f}, {0, 0.008f}}, 14);
  for (int k = 0; k < 5; ++k)
    AddBox(m, Brush{}.With(hub).At(Turn(72.0f * float(k), {0, 0, 1})), {-0.005f, 0.008f, -0.013f},
           {0.005f, 0.032f, -0.007f});
  AddLathe(m, axle.With(hub).Smooth(60),
           {{0, -0.016f}, {0.012f, -0.014f}, {0.014f, -0.006f}, {0, -0.006f}}, 10);
  ToFileUnits(m, kWheelScale);
  return m;
}

}  // namespace art::meshes
