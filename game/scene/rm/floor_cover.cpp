#include "game/scene/rm/floor_cover.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace rm {
namespace {

// Keeps the part of a convex polygon (clip coordinates) where side(point) >= 0.
std::vector<glm::vec4> Cut(const std::vector<glm::vec4>& polygon, float (*side)(const glm::vec4&)) {
  std::vector<glm::vec4> kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec4& a = polygon[i];
    const glm::vec4& b = polygon[(i + 1) % polygon.size()];
    const float da = side(a), db = side(b);
    if (da >= 0) kept.push_back(a);
    if ((da >= 0) != (db >= 0)) kept.push_back(a + (b - a) * (da / (da - db)));
  }
  return kept;
}

float InFrontOfNear(const glm::vec4& p) {
  return p.z + p.w;
}
float BeforeFar(const glm::vec4& p) {
  return p.w - p.z;
}

// Whether the point lies inside the convex polygon, or on its edge; winding is +1 when the
// polygon runs counter-clockwise, -1 when clockwise.
bool Inside(const std::vector<glm::vec2>& polygon, float winding, glm::vec2 p) {
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross * winding < 0) return false;
  }
  return true;
}

}  // namespace

RowSpan CoveredRows(const glm::mat4& view_projection, const std::array<glm::vec3, 4>& corners,
                    int width, int height) {
  std::vector<glm::vec4> clip;
  for (const glm::vec3& corner : corners) clip.push_back(view_projection * glm::vec4(corner, 1));
  clip = Cut(Cut(clip, InFrontOfNear), BeforeFar);
  if (clip.size() < 3) return {};
  std::vector<glm::vec2> window;
  for (const glm::vec4& p : clip) {
    if (p.w <= 0) return {};
    window.push_back({(p.x / p.w * 0.5f + 0.5f) * static_cast<float>(width),
                      (p.y / p.w * 0.5f + 0.5f) * static_cast<float>(height)});
  }
  float area = 0;
  for (std::size_t i = 0; i < window.size(); ++i) {
    const glm::vec2 a = window[i], b = window[(i + 1) % window.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (area == 0) return {};
  const float winding = area > 0 ? 1.0f : -1.0f;
  // A row is filled when the rectangle around it, a pixel wider each way, lies inside: its four
  // corners do, the polygon being convex. For the same reason the filled rows are one run.
  const float left = -1, right = static_cast<float>(width) + 1;
  RowSpan span;
  for (int row = 0; row < height; ++row) {
    const float bottom = static_cast<float>(row) - 1, top = static_cast<float>(row) + 2;
    const bool filled =
        Inside(window, winding, {left, bottom}) && Inside(window, winding, {right, bottom}) &&
        Inside(window, winding, {left, top}) && Inside(window, winding, {right, top});
    if (!filled) continue;
    if (span.Empty()) span.first = row;
    span.last = row;
  }
  return span;
}

}  // namespace rm
