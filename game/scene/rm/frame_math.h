#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "game/scene/rm/frame.h"

namespace rm {

// A frame's place in world axes: point_in_world = origin + axes * point_in_frame.
struct Placement {
  glm::dvec3 origin{0.0};
  glm::dmat3 axes{1.0};
};

// The frame's place in world axes; the identity for nullptr.
Placement WorldPlacement(const Frame* frame);
// The axes a reference stands for: the frame's parent for nullptr, otherwise the reference.
Placement ReferencePlacement(const Frame& frame, const Frame* reference);

// The child's place combined with its parent's.
Placement Compose(const Placement& parent, const Vector& position, const glm::dmat3& axes);

// Rotation by angle radians about a unit axis; a positive angle about +y turns +z toward +x.
glm::dmat3 RotationAbout(const glm::dvec3& axis, double angle);

// Unit axes with z along direction and y as near to up as possible. When up gives no x axis
// (parallel to direction or zero), keep_x (projected) gives it, then fallback_y.
glm::dmat3 AxesFromDirection(const glm::dvec3& direction, const glm::dvec3& up,
                             const glm::dvec3& keep_x, const glm::dvec3& fallback_y);

// Makes the columns unit length and perpendicular again, keeping z's direction.
glm::dmat3 Orthonormalize(const glm::dmat3& axes);

inline glm::dvec3 ToGlm(const Vector& v) {
  return {v.x, v.y, v.z};
}
inline Vector ToVector(const glm::dvec3& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

}  // namespace rm
