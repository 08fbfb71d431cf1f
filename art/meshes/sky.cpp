// The sky: a dome seen from inside, dipping a little below the horizon, with the clouds picture
// laid over it from above so it never pinches at the top.
#include <algorithm>
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace art::meshes {

Mesh MakeSky() {
  constexpr float kRadius = 900, kRepeats = 1.5f;
  Mesh m;
  Material sky = Colour(1, 1, 1, 0.35f, 0);
  sky.texture = "clouds.bmp";
  const int material = m.AddMaterial(sky);
  std::vector<glm::vec2> profile;
  for (float deg : {-18.0f, -6.0f, 0.0f, 6.0f, 14.0f, 24.0f, 36.0f, 50.0f, 64.0f, 78.0f, 90.0f}) {
    const float a = glm::radians(deg);
    profile.push_back({deg == 90 ? 0.0f : kRadius * std::cos(a), kRadius * std::sin(a)});
  }
  AddLathe(m, Brush{}.With(material).Smooth(30), profile, 28, /*inside=*/true);
  // The picture is spread by angle from the zenith (an azimuthal projection): no pinch at the top
  // and no streaks near the horizon, where a flat projection from above would stretch it.
  for (Polygon& p : m.polygons)
    for (Corner& c : p.corners) {
      const glm::vec2 across(c.pos.x, c.pos.z);
      const float from_top = std::acos(std::clamp(c.pos.y / kRadius, -1.0f, 1.0f)) / 1.5707964f;
      const float len = glm::length(across);
      c.uv = len > 0 ? across / len * from_top * kRepeats : glm::vec2(0);
    }
  m.textured = true;
  ToFileUnits(m, glm::vec3(3.6f));
  return m;
}

}  // namespace art::meshes
