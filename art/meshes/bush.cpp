// The hedge bush: a lumpy, leafy mound about 6.4 wide, so neighbours 6 apart touch.
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace art::meshes {
namespace {

// Smooth bumpy offset for leaf clumps, the same everywhere for the same point.
float Lumps(glm::vec3 p) {
  return std::sin(p.x * 3.1f + 0.4f) * std::sin(p.y * 2.7f + 1.3f) * std::sin(p.z * 3.3f + 2.1f);
}

}  // namespace

Mesh MakeBush() {
  Mesh m;
  const int leaves[3] = {m.AddMaterial(Colour(0.2f, 0.55f, 0.15f, 0.05f, 0.1f)),
                         m.AddMaterial(Colour(0.27f, 0.65f, 0.18f, 0.05f, 0.1f)),
                         m.AddMaterial(Colour(0.16f, 0.46f, 0.12f, 0.05f, 0.1f))};
  const int petals[3] = {m.AddMaterial(Colour(1, 1, 1, 0.2f)),
                         m.AddMaterial(Colour(1, 0.55f, 0.75f, 0.2f)),
                         m.AddMaterial(Colour(1, 0.9f, 0.2f, 0.2f))};

  Brush leafy = Brush{}.Smooth(70);
  leafy.paint = [&leaves](glm::vec3 at, glm::vec3) {
    const float v = Lumps(at * 1.7f) + 0.5f * Lumps(at * 3.9f + 1.0f);
    return leaves[v > 0.3f ? 1 : v < -0.4f ? 2 : 0];
  };
  struct Blob {
    glm::vec3 centre, radii;
  };
  const Blob blobs[] = {{{0, 1.15f, 0}, {3.2f, 1.3f, 1.45f}},
                        {{-2.15f, 1.95f, 0.1f}, {1.15f, 1.0f, 1.15f}},
                        {{-0.75f, 2.05f, -0.15f}, {1.2f, 0.95f, 1.2f}},
                        {{0.75f, 2.0f, 0.15f}, {1.2f, 0.95f, 1.15f}},
                        {{2.15f, 1.9f, -0.1f}, {1.15f, 1.0f, 1.2f}}};
  for (const Blob& b : blobs) {
    Mesh part;
    part.materials = m.materials;  // the paint picks from the bush's own colours
    AddEllipsoid(part, leafy, b.centre, b.radii, 16, 9);
    Deform(part, [&b](glm::vec3 p) {
      const glm::vec3 out = glm::normalize((p - b.centre) / b.radii);
      return p + out * (0.13f * Lumps(p * 2.2f)) * (p.y > 0.05f ? 1.0f : 0.0f);
    });
    m.Append(part);
  }

  // Little flowers dotted over the front and back.
  Scatter rnd(7);
  for (int i = 0; i < 18; ++i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const float x = rnd.Between(-2.8f, 2.8f);
    const float y = rnd.Between(0.7f, 2.1f);
    const float z = side * 1.5f * std::sqrt(std::max(0.05f, 1 - (y - 1.15f) * (y - 1.15f) / 2.2f));
    AddEllipsoid(m, Brush{}.With(petals[i % 3]), {x, y, z}, glm::vec3(0.13f), 5, 3);
  }

  ToFileUnits(m, {0.16f, 0.13f, 0.15f});
  return m;
}

}  // namespace art::meshes
