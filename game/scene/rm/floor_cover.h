#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace rm {

// Rows first..last of a view (counted from its bottom, as OpenGL's window coordinates do); empty
// when last < first.
struct RowSpan {
  int first = 0;
  int last = -1;
  bool Empty() const { return last < first; }
};

// The rows of a width x height view that a flat convex quadrilateral (its corners in order around
// it, in world axes) fills from edge to edge, seen through view_projection, with a pixel to spare
// on every side: what is drawn there lies on the quadrilateral or in front of it. The part of the
// quadrilateral beyond the near or far plane is cut off first, as the drawing does.
RowSpan CoveredRows(const glm::mat4& view_projection, const std::array<glm::vec3, 4>& corners,
                    int width, int height);

}  // namespace rm
