// The apple: shiny red with a stem and a leaf, standing on its base at the origin.
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace art::meshes {

Mesh MakeApple() {
  Mesh m;
  const int red = m.AddMaterial(Colour(0.88f, 0.08f, 0.07f, 0.12f, 0.7f));
  const int blush = m.AddMaterial(Colour(0.98f, 0.45f, 0.12f, 0.12f, 0.7f));
  const int stem = m.AddMaterial(Colour(0.4f, 0.24f, 0.1f));
  const int vein = m.AddMaterial(Colour(0.2f, 0.5f, 0.1f));

  Brush skin = Brush{}.With(red).Smooth(65);
  skin.paint = [=](glm::vec3 at, glm::vec3) {
    return at.y > 0.8f && std::hypot(at.x, at.z) < 0.32f ? blush : red;
  };
  AddLathe(m, skin,
           {{0, 0.07f},
            {0.16f, 0.03f},
            {0.33f, 0.07f},
            {0.46f, 0.23f},
            {0.5f, 0.46f},
            {0.46f, 0.69f},
            {0.36f, 0.86f},
            {0.18f, 0.93f},
            {0, 0.82f}},
           11);

  AddTube(m, Brush{}.With(stem), {{0, 0.8f, 0}, {0.02f, 0.98f, 0}, {0.07f, 1.1f, 0}},
          {0.03f, 0.025f, 0.022f}, 5);

  // A leaf from the stem, folded a little along its middle vein: a thin blade, top and underside
  // fanned from the stem end so that the fold runs along the vein.
  Mesh l;
  const Brush lb = Brush{}.With(l.AddMaterial(Colour(0.3f, 0.75f, 0.15f, 0.08f, 0.3f)));
  std::vector<glm::vec2> outline;  // (along, across)
  for (int i = 0; i <= 4; ++i) {
    const float t = float(i) / 4;
    outline.push_back({0.38f * t, 0.11f * std::sin(3.14159265f * t)});
  }
  for (int i = 3; i >= 1; --i) {
    const float t = float(i) / 4;
    outline.push_back({0.38f * t, -0.11f * std::sin(3.14159265f * t)});
  }
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Corner> blade;
    for (glm::vec2 p : outline) blade.push_back({{p.x, side * 0.0075f, p.y}});
    AddPolygon(l, lb, blade, {0, side, 0});
  }
  Deform(l, [](glm::vec3 p) { return p + glm::vec3(0, std::abs(p.z) * 0.5f, 0); });
  Transform(l, Move({0.03f, 0.98f, 0}) * Turn(-30, {0, 1, 0}) * Turn(20, {0, 0, 1}));
  m.Append(l);
  AddTube(
      m,
      Brush{}.With(vein).At(Move({0.03f, 0.985f, 0}) * Turn(-30, {0, 1, 0}) * Turn(20, {0, 0, 1})),
      {{0, 0.01f, 0}, {0.34f, 0.01f, 0}}, {0.008f, 0.004f}, 3);

  ToFileUnits(m, glm::vec3(0.02f));
  return m;
}

}  // namespace art::meshes
