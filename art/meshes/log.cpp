// The log: bark along x with ridges, ringed cut ends, a branch stub and a patch of moss. Nine of
// them float in every river view, so the round parts are coarse: ten sides, a few rings.
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace art::meshes {

Mesh MakeLog() {
  Mesh m;
  const int bark = m.AddMaterial(Colour(0.45f, 0.28f, 0.13f, 0.04f, 0.1f));
  const int wood = m.AddMaterial(Colour(0.93f, 0.76f, 0.5f, 0.05f));
  const int ring = m.AddMaterial(Colour(0.78f, 0.57f, 0.32f, 0.04f));
  const int heart = m.AddMaterial(Colour(0.6f, 0.4f, 0.2f));
  const int moss = m.AddMaterial(Colour(0.35f, 0.62f, 0.15f, 0.04f));

  constexpr float kHalf = 3.25f, kR = 0.6f;
  constexpr int kSides = 10;
  // The lathe runs along y; the whole log is turned onto x afterwards.
  Brush b = Brush{}.With(bark).Smooth(50);
  b.paint = [=](glm::vec3 at, glm::vec3 out) {
    if (std::abs(glm::normalize(out).y) < 0.5f) return bark;  // the bark's side faces
    // The cut ends: a dark heart, pale wood, a darker ring, a pale rim.
    const float r = std::hypot(at.x, at.z);
    return r < 0.13f ? heart : r < 0.28f ? wood : r < 0.42f ? ring : wood;
  };
  AddLathe(m, b,
           {{0, -kHalf},
            {0.17f, -kHalf},
            {0.32f, -kHalf},
            {0.46f, -kHalf},
            {kR, -kHalf + 0.1f},
            {kR * 1.04f, -0.6f},
            {kR, kHalf - 0.1f},
            {0.46f, kHalf},
            {0.32f, kHalf},
            {0.17f, kHalf},
            {0, kHalf}},
           kSides);
  // Bark ridges: every other edge along the log stands out a little.
  Deform(m, [=](glm::vec3 p) {
    const float r = std::hypot(p.x, p.z);
    if (r < kR * 0.9f || std::abs(p.y) > kHalf - 0.05f) return p;
    const float a = std::atan2(p.z, p.x);
    const float k = 1 + 0.05f * std::cos(a * kSides / 2);
    return glm::vec3(p.x * k, p.y, p.z * k);
  });

  // A cut branch stub, pale where it was sawn off, and a patch of moss.
  const glm::vec3 out = glm::normalize(glm::vec3(0.6f, 0, 0.8f));
  const glm::vec3 stub_from{-0.04f, 1.1f, 0}, stub_to = out * 0.85f + glm::vec3(0, 1.2f, 0);
  const glm::vec3 along = glm::normalize(stub_to - stub_from);
  Brush stub = Brush{}.With(bark);
  stub.paint = [=](glm::vec3, glm::vec3 n) {
    return glm::dot(glm::normalize(n), along) > 0.9f ? wood : bark;
  };
  AddTube(m, stub, {stub_from, stub_to}, {0.16f, 0.12f}, 6);
  // Each moss patch is a low dome standing up out of the bark: its outline faces the sky.
  const glm::mat4 up = Turn(90, {0, 0, 1});  // the dome's axis onto the log's top
  AddEllipsoid(m, Brush{}.With(moss).At(Move({-0.55f, -1.3f, -0.1f}) * up), {},
               {0.95f, 0.16f, 0.42f}, 8, 2);
  AddEllipsoid(m, Brush{}.With(moss).At(Move({-0.55f, 0.9f, 0.15f}) * up), {},
               {0.55f, 0.14f, 0.32f}, 8, 2);

  Transform(m, Turn(-90, {0, 0, 1}));  // lathe axis y onto x
  ToFileUnits(m, glm::vec3(0.1f));
  return m;
}

}  // namespace art::meshes
