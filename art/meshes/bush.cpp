// The hedge bush: a lumpy, leafy mound about 6.4 wide, so neighbours 6 apart touch. Ten or more
// stand in every view, so it is built from a few coarse clumps whose lumps and patchy greens do
// the work that fine geometry would.
#include <cmath>
#include <vector>

#include "models.h"
#include "shapes.h"

namespace art::meshes {
namespace {

// Smooth bumpy offset for leaf clumps, the same everywhere for the same point.
float Lumps(glm::vec3 p) {
  return std::sin(p.x * 3.1f + 0.4f) * std::sin(p.y * 2.7f + 1.3f) * std::sin(p.z * 3.3f + 2.1f);
}

struct Clump {
  glm::vec3 centre, radii;
  float turn;  // degrees about the upright axis, so no two clumps show the same facets
};

// A clump as a round lathe through the given (radius, height) points of a unit sphere, scaled to
// the clump; a profile that starts off the axis leaves the bottom open where nothing can see it.
void AddClump(Mesh& out, const Brush& b, const Clump& c, const std::vector<glm::vec2>& profile,
              int slices) {
  Brush local = b.At(Move(c.centre) * Size(c.radii) * Turn(c.turn, {0, 1, 0}));
  // Paint sees the clump in the bush's axes, not the unit sphere's.
  const glm::mat4 turn = Turn(c.turn, {0, 1, 0});
  local.paint = [&b, c, turn](glm::vec3 p, glm::vec3 n) {
    return b.paint(c.centre + glm::vec3(turn * glm::vec4(p, 1)) * c.radii, n);
  };
  AddLathe(out, local, profile, slices);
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
    const float v = Lumps(at * 3.1f) + 0.5f * Lumps(at * 5.3f + 1.0f);
    return leaves[v > 0.3f ? 1 : v < -0.4f ? 2 : 0];
  };
  // The long base mound stands on the ground, open underneath; the four clumps on top sit sunk
  // into it and are open underneath too, where the mound hides them.
  const Clump base{{0, 1.15f, 0}, {3.2f, 1.3f, 1.45f}, 0};
  const std::vector<glm::vec2> mound = {{0.6f, -0.8f}, {1, -0.05f}, {0.78f, 0.62f}, {0, 1}};
  const std::vector<glm::vec2> ball = {{0.55f, -0.83f}, {1, 0.05f}, {0.7f, 0.72f}, {0, 1}};
  const Clump tops[] = {{{-2.15f, 2.05f, 0.1f}, {1.15f, 1.0f, 1.15f}, 10},
                        {{-0.75f, 2.15f, -0.15f}, {1.2f, 0.95f, 1.2f}, 35},
                        {{0.75f, 2.1f, 0.15f}, {1.2f, 0.95f, 1.15f}, 60},
                        {{2.15f, 2.0f, -0.1f}, {1.15f, 1.0f, 1.2f}, 25}};
  auto lumpy = [&m, &leafy](const Clump& c, const std::vector<glm::vec2>& profile, int slices) {
    Mesh part;
    part.materials = m.materials;  // the paint picks from the bush's own colours
    AddClump(part, leafy, c, profile, slices);
    Deform(part, [&c](glm::vec3 p) {
      const glm::vec3 out = glm::normalize((p - c.centre) / c.radii);
      return p + out * (0.2f * Lumps(p * 2.2f)) * (p.y > 0.05f ? 1.0f : 0.0f);
    });
    m.Append(part);
  };
  lumpy(base, mound, 10);
  for (const Clump& c : tops) lumpy(c, ball, 8);

  // A few little flowers dotted over the front and back: each a small bright triangle standing
  // just proud of the leaves, facing out.
  Scatter rnd(7);
  for (int i = 0; i < 12; ++i) {
    const float side = i % 2 == 0 ? 1.0f : -1.0f;
    const float x = rnd.Between(-2.8f, 2.8f);
    const float y = rnd.Between(0.7f, 2.1f);
    const float z = side * 1.68f * std::sqrt(std::max(0.05f, 1 - (y - 1.15f) * (y - 1.15f) / 2.2f));
    const float r = 0.17f, a = rnd.Between(0, 120);
    std::vector<Corner> flower;
    for (int k = 0; k < 3; ++k) {
      const float t = glm::radians(a + 120.0f * float(k));
      flower.push_back({{x + r * std::cos(t), y + r * std::sin(t), z}});
    }
    AddPolygon(m, Brush{}.With(petals[i % 3]), flower, {0, 0, side});
  }

  ToFileUnits(m, {0.16f, 0.13f, 0.15f});
  return m;
}

}  // namespace art::meshes
