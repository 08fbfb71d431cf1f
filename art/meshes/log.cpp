// The log: bark along x with ridges, ringed cut ends, a branch stub and a patch of moss.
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
  // The lathe runs along y; the whole log is turned onto x afterwards.
  Brush b = Brush{}.With(bark).Smooth(50);
  b.paint = [=](glm::vec3 at, glm::vec3 out) {
    if (std::abs(glm::normalize(out).y) < 0.5f) return bark;  // the bark's side faces
    const float r = std::hypot(at.x, at.z);
    if (r < 0.12f) return heart;
    return int(r / 0.13f) % 2 == 0 ? wood : ring;
  };
  std::vector<glm::vec2> profile = {{0, -kHalf}};
  for (float r : {0.13f, 0.26f, 0.39f, 0.52f}) profile.push_back({r, -kHalf});
  profile.push_back({kR - 0.04f, -kHalf + 0.02f});
  for (int i = 0; i <= 6; ++i) {
    const float y = -kHalf + 0.12f + (2 * kHalf - 0.24f) * float(i) / 6;
    profile.push_back({kR * (1 + 0.04f * std::sin(float(i) * 2.1f)), y});
  }
  profile.push_back({kR - 0.04f, kHalf - 0.02f});
  for (float r : {0.52f, 0.39f, 0.26f, 0.13f}) profile.push_back({r, kHalf});
  profile.push_back({0, kHalf});
  AddLathe(m, b, profile, 14);
  // Bark ridges: push the side out and in around the log.
  Deform(m, [=](glm::vec3 p) {
    const float r = std::hypot(p.x, p.z);
    if (r < kR * 0.9f || std::abs(p.y) > kHalf - 0.05f) return p;
    const float a = std::atan2(p.z, p.x);
    const float k = 1 + 0.05f * std::cos(a * 7);
    return glm::vec3(p.x * k, p.y, p.z * k);
  });

  // A cut branch stub and a patch of moss.
  const glm::vec3 out = glm::normalize(glm::vec3(0.6f, 0, 0.8f));
  AddTube(m, Brush{}.With(bark),
          {{-0.04f, 1.1f, 0},
           out * 0.62f + glm::vec3(0, 1.15f, 0),
           out * 0.85f + glm::vec3(0, 1.2f, 0)},
          {0.17f, 0.14f, 0.12f}, 8);
  AddEllipsoid(m, Brush{}.With(wood), out * 0.85f + glm::vec3(0, 1.2f, 0), {0.11f, 0.03f, 0.11f}, 8,
               4);
  AddEllipsoid(m, Brush{}.With(moss), {-0.5f, -1.3f, -0.1f}, {0.17f, 0.9f, 0.4f}, 10, 6);
  AddEllipsoid(m, Brush{}.With(moss), {-0.5f, 0.9f, 0.15f}, {0.15f, 0.5f, 0.3f}, 8, 5);

  Transform(m, Turn(-90, {0, 0, 1}));  // lathe axis y onto x
  ToFileUnits(m, glm::vec3(0.1f));
  return m;
}

}  // namespace art::meshes
