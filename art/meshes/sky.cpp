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
  // The band from 18 to 6 degrees below the centre's level only rounds the normals of the band
  // above it: it is never seen, so it is left out of the file. The sky follows the camera's goal
  // (in the view from above it hangs 200 units toward the start, its centre about 78 up), and the
  // ground reaches 850 units each way. The ground's far edge, seen from a camera at height h at
  // least 775 units from it, hides whatever lies more than h * (1150 / 775 - 1) below the ground
  // at the sky's distance (at most 1150 units away). From 17 or less, the most a camera can see
  // the horizon from while the sky hangs for the view from above (higher up it looks too steeply
  // down), that is 8.2 units, and the 6 degree ring lies at least 16 below; the other views hang
  // the sky at their camera's goal, no more than 17 up, with the ring 77 or more below. Only the
  // pixel-wide cracks where the ground's long strips meet the ends of its meadow stripes let it
  // through; they now show the background's grey instead.
  const float hidden_below = kRadius * std::sin(glm::radians(-12.0f));
  for (Polygon& p : m.polygons)
    p.drawn = std::none_of(p.corners.begin(), p.corners.end(),
                           [&](const Corner& c) { return c.pos.y < hidden_below; });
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
