/*
 * Builds solids and plates out of polygons and appends them to a mesh under construction. A call
 * to one of the Add functions opens one smoothing group and hands its faces to Emit, which settles
 * winding, material and position, so the shape code may list corners in either turning direction
 * as long as it supplies a rough outward vector. AddEllipsoid and AddEye only prepare a profile
 * and a brush for AddLathe. Shapes are laid out in the brush's local axes, and the brush's
 * transform is applied last, inside Emit.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace art::meshes {
namespace {

constexpr float kTau = 6.28318530717958647692f;

// The plain average of the corners, not weighted by area; the list must not be empty.
glm::vec3 Centroid(const std::vector<Corner>& corners) {
  glm::vec3 c(0);
  for (const Corner& k : corners) c += k.pos;
  return c / float(corners.size());
}

// Puts one polygon given in the brush's local axes into the mesh: winds it so that its front
// faces outward, picks its material, moves it into place.
void Emit(Mesh& out, const Brush& b, int group, std::vector<Corner> corners, glm::vec3 outward) {
  // Only the sign of the dot product counts, so outward need not be a unit vector or exactly
  // perpendicular. The reversal leaves corner 0 in place because the polygon is later cut into a
  // fan from it. A face without area gives 0 and keeps its order.
  if (glm::dot(FaceNormal(corners), outward) < 0) std::reverse(corners.begin() + 1, corners.end());
  Polygon p;
  p.group = group;
  p.material = b.material;
  // Paint runs before the transform, so a pattern is chosen in the shape's own axes and stays with
  // the shape wherever it is placed. A negative answer keeps the brush's plain material.
  if (b.paint) {
    const int m = b.paint(Centroid(corners), outward);
    if (m >= 0) p.material = m;
  }
  // The winding was settled in local axes, and a mirroring transform (negative determinant, such
  // as a size of -1 along one axis) turns it over. Reversing once more keeps the front outside.
  const bool mirrors = glm::determinant(glm::mat3(b.transform)) < 0;
  for (Corner& c : corners) c.pos = glm::vec3(b.transform * glm::vec4(c.pos, 1));
  if (mirrors) std::reverse(corners.begin() + 1, corners.end());
  p.corners = std::move(corners);
  out.polygons.push_back(std::move(p));
}

Corner C(glm::vec3 p, glm::vec2 uv = {0, 0}) {
  return {p, uv};
}

}  // namespace

// The product has local on the right, so in b.At(Move(c)).At(Size(s)) a point is first scaled,
// then moved, then taken through b's own transform.
Brush Brush::At(const glm::mat4& local) const {
  Brush b = *this;
  b.transform = transform * local;
  return b;
}

Brush Brush::With(int m) const {
  Brush b = *this;
  b.material = m;
  // Paint would override the new material for any face where it answers 0 or more, so it is
  // dropped.
  b.paint = nullptr;
  return b;
}

Brush Brush::Smooth(float degrees) const {
  Brush b = *this;
  b.crease = degrees;
  return b;
}

glm::mat4 Move(glm::vec3 by) {
  return glm::translate(glm::mat4(1), by);
}
glm::mat4 Size(glm::vec3 by) {
  return glm::scale(glm::mat4(1), by);
}
glm::mat4 Turn(float degrees, glm::vec3 axis) {
  return glm::rotate(glm::mat4(1), glm::radians(degrees), glm::normalize(axis));
}

// The cross product's length is the sine of the angle between +y and dir, and dir.y is its cosine,
// so atan2 yields the angle over the full half turn. When dir is parallel to y the axis vanishes
// and cannot be normalised: up needs no turn, down takes a half turn about x.
glm::mat4 Facing(glm::vec3 dir) {
  const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), dir);
  if (glm::length(axis) < 1e-6f) return dir.y > 0 ? glm::mat4(1) : Turn(180, {1, 0, 0});
  return glm::rotate(glm::mat4(1), std::atan2(glm::length(axis), dir.y), glm::normalize(axis));
}

// The polygon gets a group of its own, so its normals do not blend with any neighbour's.
void AddPolygon(Mesh& out, const Brush& b, std::vector<Corner> corners, glm::vec3 outward) {
  Emit(out, b, out.NewGroup(b.crease), std::move(corners), outward);
}

void AddBox(Mesh& out, const Brush& b, glm::vec3 lo, glm::vec3 hi, float bevel) {
  const int group = out.NewGroup(b.crease);
  const glm::vec3 mid = (lo + hi) * 0.5f;
  const glm::vec3 half = (hi - lo) * 0.5f;
  // Stopping at 0.9 of the smallest half extent leaves a strip of each flat face, so opposite
  // chamfers cannot meet or cross.
  bevel = std::min({bevel, half.x * 0.9f, half.y * 0.9f, half.z * 0.9f});
  // Point on face (axis, side) toward the corner given by signs on the other two axes.
  auto point = [&](int axis, glm::vec3 signs) {
    // All three coordinates are pulled in by the bevel, then the face's own axis is pushed back
    // out to the full extent. For a box from 0 to 2 with bevel 0.2, the corner (1, 1, 1) on the x
    // face is (2, 1.8, 1.8). With no bevel the three faces share the same corner point.
    glm::vec3 p = mid + signs * (half - glm::vec3(bevel));
    p[axis] = mid[axis] + signs[axis] * half[axis];
    return p;
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float side : {-1.0f, 1.0f}) {
      std::vector<Corner> face;
      for (glm::vec2 s : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        glm::vec3 signs(0);
        signs[axis] = side;
        signs[u] = s.x;
        signs[v] = s.y;
        face.push_back(C(point(axis, signs), glm::vec2(s.x + 1, s.y + 1) * 0.5f));
      }
      glm::vec3 n(0);
      n[axis] = side;
      Emit(out, b, group, face, n);
    }
  }
  // Without a bevel the chamfers and corner triangles would have no area.
  if (bevel <= 0) return;
  // Chamfers along the twelve edges, then the eight corner triangles.
  for (int a = 0; a < 3; ++a) {
    // Pairing each axis with the next gives xy, yz and zx once each; with four sign choices that
    // makes the twelve edges.
    const int d = (a + 1) % 3;      // the other face's axis
    const int along = (a + 2) % 3;  // the axis the edge runs along
    for (float sa : {-1.0f, 1.0f})
      for (float sd : {-1.0f, 1.0f}) {
        std::vector<Corner> q;
        for (float s : {-1.0f, 1.0f}) {
          glm::vec3 signs(0);
          signs[a] = sa;
          signs[d] = sd;
          signs[along] = s;
          q.push_back(C(point(a, signs)));
        }
        // Runs the edge backwards on the second face, so that the four corners go around the quad
        // instead of crossing it.
        for (float s : {1.0f, -1.0f}) {
          glm::vec3 signs(0);
          signs[a] = sa;
          signs[d] = sd;
          signs[along] = s;
          q.push_back(C(point(d, signs)));
        }
        glm::vec3 n(0);
        n[a] = sa;
        n[d] = sd;
        Emit(out, b, group, q, n);
      }
  }
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        const glm::vec3 s(sx, sy, sz);
        Emit(out, b, group, {C(point(0, s)), C(point(1, s)), C(point(2, s))}, s);
      }
}

void AddLathe(Mesh& out, const Brush& b, const std::vector<glm::vec2>& profile, int slices,
              bool inside) {
  const int group = out.NewGroup(b.crease);
  std::vector<glm::vec2> dirs(slices);
  for (int j = 0; j < slices; ++j) {
    const float a = kTau * float(j) / float(slices);
    dirs[j] = {std::cos(a), std::sin(a)};
  }
  auto at = [&](std::size_t i, int j) {
    // The wrap makes the last slice end on exactly the same points as the first one starts on,
    // leaving no crack at the seam.
    const glm::vec2 d = dirs[j % slices];
    return glm::vec3(profile[i].x * d.x, profile[i].y, profile[i].x * d.y);
  };
  const float rows = float(profile.size() - 1);
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    const glm::vec2 step = profile[i + 1] - profile[i];
    // For a wall walked straight up, step (0, 1) gives side (1, 0), pointing away from the axis.
    // Walking down turns it inward, so the order of the profile decides which side is the front.
    const glm::vec2 side(step.y, -step.x);  // right of the walking direction, in (r, h)
    if (glm::length(step) == 0) continue;
    for (int j = 0; j < slices; ++j) {
      // u is not wrapped as the points are: the last slice ends at 1 rather than 0, so a picture
      // does not run backwards across it.
      const float u0 = float(j) / float(slices), u1 = float(j + 1) / float(slices);
      const float v0 = float(i) / rows, v1 = float(i + 1) / rows;
      std::vector<Corner> q;
      q.push_back(C(at(i, j), {u0, v0}));
      // A ring of radius 0 contributes one corner instead of two, which turns the quad into a
      // triangle. If both rings have radius 0, two corners remain and the face is skipped.
      if (profile[i].x > 0) q.push_back(C(at(i, j + 1), {u1, v0}));
      q.push_back(C(at(i + 1, j + 1), {u1, v1}));
      if (profile[i + 1].x > 0) q.push_back(C(at(i + 1, j), {u0, v1}));
      if (q.size() < 3) continue;
      const float mid = kTau * (float(j) + 0.5f) / float(slices);
      glm::vec3 n(side.x * std::cos(mid), side.y, side.x * std::sin(mid));
      if (inside) n = -n;
      Emit(out, b, group, q, n);
    }
  }
}

void AddEllipsoid(Mesh& out, const Brush& b, glm::vec3 centre, glm::vec3 radii, int slices,
                  int stacks) {
  std::vector<glm::vec2> profile;
  for (int i = 0; i <= stacks; ++i) {
    const float a = kTau * 0.5f * float(i) / float(stacks);
    // The poles get a radius of exactly 0, because AddLathe compares it with 0 and a rounded sine
    // need not hit it.
    profile.push_back({i == 0 || i == stacks ? 0.0f : std::sin(a), -std::cos(a)});
  }
  Brush local = b.At(Move(centre) * Size(radii));
  // A crease of 0 counts as unset here, so flat facets need a small positive angle instead.
  if (b.crease == 0) local.crease = 70;
  if (b.paint) {
    // Paint sees the ellipsoid in the caller's axes, not the unit sphere's.
    local.paint = [&b, centre, radii](glm::vec3 p, glm::vec3 n) {
      // Points scale by the radii but directions across the surface scale by their inverse, hence
      // the division; no radius may be 0 when paint is used.
      return b.paint(centre + p * radii, n / radii);
    };
  }
  AddLathe(out, local, profile, slices);
}

void AddEye(Mesh& out, const Brush& b, glm::vec3 centre, float radius, glm::vec3 look,
            float pupil_cos, int white, int pupil, int slices, int stacks) {
  // A ball turned so that its front pole looks along look: the first ring from that pole lies on
  // the pupil's edge, so even a coarse eye shows a round pupil centred on its gaze; the other
  // rings share the rest of the ball evenly.
  const float edge = std::acos(std::clamp(pupil_cos, -1.0f, 1.0f));
  std::vector<glm::vec2> profile;  // (radius, height) from the back pole to the front pole
  const int rest = std::max(stacks - 1, 1);
  for (int i = rest; i >= 0; --i) {
    // With pupil_cos 0.5 the edge is at 60 degrees; five stacks then put rings at 180, 150, 120,
    // 90 and 60 degrees from the front, and the pole added below closes the pupil.
    const float from_front = edge + (kTau * 0.5f - edge) * float(i) / float(rest);
    profile.push_back({i == rest ? 0.0f : std::sin(from_front), std::cos(from_front)});
  }
  profile.push_back({0, 1});
  Brush eye = b.With(white).At(Move(centre) * Facing(look) * Size(glm::vec3(radius)));
  if (eye.crease == 0) eye.crease = 80;
  eye.paint = [=](glm::vec3 at, glm::vec3) {
    // A face's centre lies a little inside the unit ball, so the cosine is compared after scaling
    // by its length. Comparing y alone could miss pupil faces.
    return at.y > pupil_cos * glm::length(at) ? pupil : white;
  };
  AddLathe(out, eye, profile, slices);
}

void AddTube(Mesh& out, const Brush& b, const std::vector<glm::vec3>& path,
             const std::vector<float>& radii, int sides) {
  const int group = out.NewGroup(b.crease == 0 ? 60 : b.crease);
  const std::size_t n = path.size();
  // Ring frames by parallel transport along the path.
  std::vector<glm::vec3> tangent(n);
  // An inner point takes the direction halfway between its two segments, an end point that of its
  // only one. The path needs at least two points, neighbours must differ, and it must not double
  // straight back, or a zero vector would be normalised.
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec3 in = i > 0 ? glm::normalize(path[i] - path[i - 1]) : glm::vec3(0);
    const glm::vec3 outd = i + 1 < n ? glm::normalize(path[i + 1] - path[i]) : glm::vec3(0);
    tangent[i] = glm::normalize(in + outd);
  }
  // Any axis not nearly parallel to the first tangent will do; otherwise the cross product would
  // come close to zero.
  glm::vec3 ref = std::abs(tangent[0].y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  glm::vec3 side = glm::normalize(glm::cross(tangent[0], ref));
  std::vector<std::vector<glm::vec3>> rings(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Carrying the previous side over and removing only its part along the new tangent keeps the
    // rings from twisting against each other, so corner j of one ring faces corner j of the next.
    side = glm::normalize(side - tangent[i] * glm::dot(side, tangent[i]));
    const glm::vec3 up = glm::cross(tangent[i], side);
    // Widen the ring at bends so the tube keeps its thickness.
    float widen = 1;
    if (i > 0 && i + 1 < n) {
      const float c = glm::dot(glm::normalize(path[i + 1] - path[i]), tangent[i]);
      // c is the cosine of half the bend. A right-angled bend gives 0.707 and a ring 1.41 times as
      // wide; the floor of 0.5 limits sharper bends to twice the width.
      widen = 1 / std::max(c, 0.5f);
    }
    for (int j = 0; j < sides; ++j) {
      const float a = kTau * float(j) / float(sides);
      glm::vec3 off = side * std::cos(a) + up * std::sin(a);
      off -= tangent[i] * glm::dot(off, tangent[i]);
      rings[i].push_back(path[i] + off * radii[i] * widen);
    }
  }
  for (std::size_t i = 0; i + 1 < n; ++i)
    for (int j = 0; j < sides; ++j) {
      const int k = (j + 1) % sides;
      const std::vector<Corner> q = {C(rings[i][j]), C(rings[i][k]), C(rings[i + 1][k]),
                                     C(rings[i + 1][j])};
      const glm::vec3 mid = (path[i] + path[i + 1]) * 0.5f;
      Emit(out, b, group, q, Centroid(q) - mid);
    }
  for (std::size_t end : {std::size_t(0), n - 1}) {
    // An end of radius 0 has already drawn together into a point and needs no cap.
    if (radii[end] <= 0) continue;
    std::vector<Corner> cap;
    for (const glm::vec3& p : rings[end]) cap.push_back(C(p));
    Emit(out, b, group, cap, end == 0 ? -tangent[0] : tangent[n - 1]);
  }
}

void AddSlab(Mesh& out, const Brush& b, const std::vector<glm::vec2>& given, float thickness) {
  const int group = out.NewGroup(b.crease);
  // A closed arc repeats its first point at the end: keep each point once.
  std::vector<glm::vec2> outline;
  for (glm::vec2 p : given)
    if (outline.empty() || glm::length(p - outline.back()) > 1e-5f) outline.push_back(p);
  while (outline.size() > 1 && glm::length(outline.front() - outline.back()) <= 1e-5f)
    outline.pop_back();
  glm::vec2 centre(0);
  for (glm::vec2 p : outline) centre += p;
  centre /= float(outline.size());
  const float h = thickness * 0.5f;
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 a = outline[i], c = outline[(i + 1) % n];
    // Front and back are fans around the centre, and z itself serves as the outward vector, so the
    // thickness must not be 0.
    for (float z : {-h, h}) Emit(out, b, group, {C({centre, z}), C({a, z}), C({c, z})}, {0, 0, z});
    // The centre sees the whole outline, so the way from it to an edge's midpoint points out of
    // the plate.
    const glm::vec2 mid = (a + c) * 0.5f - centre;
    Emit(out, b, group, {C({a, -h}), C({c, -h}), C({c, h}), C({a, h})}, {mid, 0});
  }
}

void AddBand(Mesh& out, const Brush& b, const std::vector<glm::vec2>& outer,
             const std::vector<glm::vec2>& inner, float depth, bool closed, int front_material,
             int side_material) {
  const int group = out.NewGroup(b.crease);
  const Brush front = b.With(front_material);
  const Brush sides = b.With(side_material);
  const std::size_t n = outer.size();
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const std::size_t k = (i + 1) % n;
    const glm::vec2 o0 = outer[i], o1 = outer[k], i0 = inner[i], i1 = inner[k];
    Emit(out, front, group, {C({o0, 0}), C({o1, 0}), C({i1, 0}), C({i0, 0})}, {0, 0, -1});
    Emit(out, sides, group, {C({o0, depth}), C({o1, depth}), C({i1, depth}), C({i0, depth})},
         {0, 0, 1});
    // Points from the middle of the inner edge to that of the outer one, which suits the outer
    // wall; the inner wall takes the opposite.
    const glm::vec2 away = (o0 + o1 - i0 - i1) * 0.5f;
    // An outline may repeat a point, for instance where an inner corner stays put while the outer
    // one turns; the wall there has no area and is left out.
    if (glm::length(o1 - o0) > 0)
      Emit(out, sides, group, {C({o0, 0}), C({o1, 0}), C({o1, depth}), C({o0, depth})}, {away, 0});
    if (glm::length(i1 - i0) > 0)
      Emit(out, sides, group, {C({i0, 0}), C({i1, 0}), C({i1, depth}), C({i0, depth})}, {-away, 0});
  }
  if (closed) return;
  // The end caps face along the band, away from the neighbouring pair of points, so an open band
  // needs at least two pairs.
  const glm::vec2 start_away = (outer[0] + inner[0] - outer[1] - inner[1]) * 0.5f;
  const glm::vec2 end_away = (outer[n - 1] + inner[n - 1] - outer[n - 2] - inner[n - 2]) * 0.5f;
  Emit(out, sides, group,
       {C({outer[0], 0}), C({inner[0], 0}), C({inner[0], depth}), C({outer[0], depth})},
       {start_away, 0});
  Emit(out, sides, group,
       {C({outer[n - 1], 0}), C({inner[n - 1], 0}), C({inner[n - 1], depth}),
        C({outer[n - 1], depth})},
       {end_away, 0});
}

// Both ends are included, giving steps + 1 points, and steps must be at least 1. The angle is the
// ellipse's parameter: with radii (2, 1), 45 degrees gives (1.41, 0.71), which is seen at about 27
// degrees.
std::vector<glm::vec2> Arc(glm::vec2 centre, glm::vec2 radii, float from_deg, float to_deg,
                           int steps) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i <= steps; ++i) {
    const float a = glm::radians(from_deg + (to_deg - from_deg) * float(i) / float(steps));
    pts.push_back(centre + radii * glm::vec2(std::cos(a), std::sin(a)));
  }
  return pts;
}

// An xorshift step; a state of 0 would stay 0.
float Scatter::Next() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and rounding
  // cannot reach 1.
  return float(state >> 8) / 16777216.0f;
}

}  // namespace art::meshes
