/*
 * Works out where nested frames lie in the world and builds axis matrices, all in double
 * precision. WorldPlacement climbs the parent links to the root, then folds each local placement
 * into its parent's through Compose. The matrix helpers keep no state and return axes as columns.
 */
#include "game/scene/rm/frame_math.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace rm {

namespace {
// Below this sine of the angle between two directions they count as parallel.
constexpr double kDegenerate = 1e-6;
}  // namespace

Placement Compose(const Placement& parent, const Vector& position, const glm::dmat3& axes) {
  return {parent.origin + parent.axes * ToGlm(position), parent.axes * axes};
}

// Recursion ends at the null parent, so the chain must not loop; nothing is cached between calls.
Placement WorldPlacement(const Frame* frame) {
  if (frame == nullptr) return {};
  return Compose(WorldPlacement(frame->GetParent()), frame->LocalPosition(), frame->LocalAxes());
}

Placement ReferencePlacement(const Frame& frame, const Frame* reference) {
  return WorldPlacement(reference != nullptr ? reference : frame.GetParent());
}

glm::dmat3 RotationAbout(const glm::dvec3& axis, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double t = 1.0 - c;
  const double x = axis.x, y = axis.y, z = axis.z;
  // Columns of the rotation matrix (glm is column-major).
  return glm::dmat3(t * x * x + c, t * x * y + s * z, t * x * z - s * y,  //
                    t * x * y - s * z, t * y * y + c, t * y * z + s * x,  //
                    t * x * z + s * y, t * y * z - s * x, t * z * z + c);
}

glm::dmat3 AxesFromDirection(const glm::dvec3& direction, const glm::dvec3& up,
                             const glm::dvec3& keep_x, const glm::dvec3& fallback_y) {
  const glm::dvec3 z = glm::normalize(direction);
  glm::dvec3 x = glm::cross(up, z);
  // The cross product's length is |up| times the sine, so scaling the limit by |up| ignores up's
  // length. A zero up would compare 0 < 0, hence its own test.
  if (glm::length(x) < kDegenerate * glm::length(up) || glm::length(up) == 0.0) {
    x = keep_x - glm::dot(keep_x, z) * z;
    if (glm::length(x) < kDegenerate) x = glm::cross(fallback_y, z);
    if (glm::length(x) < kDegenerate) x = glm::cross(glm::dvec3(0, 0, 1), z);
  }
  x = glm::normalize(x);
  const glm::dvec3 y = glm::cross(z, x);
  return glm::dmat3(x, y, z);
}

glm::dmat3 Orthonormalize(const glm::dmat3& axes) {
  const glm::dvec3 z = glm::normalize(axes[2]);
  // The old x column is ignored, so a mirrored input comes out right-handed.
  const glm::dvec3 x = glm::normalize(glm::cross(axes[1], z));
  return glm::dmat3(x, glm::cross(z, x), z);
}

}  // namespace rm
