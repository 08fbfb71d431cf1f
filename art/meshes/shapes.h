#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "mesh.h"

namespace art::meshes {

// How a shape is put into a mesh: where (transform of the shape's local axes), in which colour
// (material, or paint choosing one per face from the face's local centre and outward direction),
// and how round it shades (crease angle in degrees: 0 flat, about 60 smooth over coarse curves).
struct Brush {
  glm::mat4 transform{1};
  int material = 0;
  float crease = 0;
  std::function<int(glm::vec3 centre, glm::vec3 outward)> paint;

  Brush At(const glm::mat4& local) const;  // the same brush with local applied first
  Brush With(int m) const;                 // the same brush in another material
  Brush Smooth(float degrees) const;       // the same brush with another crease angle
};

glm::mat4 Move(glm::vec3 by);
glm::mat4 Size(glm::vec3 by);
glm::mat4 Turn(float degrees, glm::vec3 axis);
// Turns local +y toward dir (a unit vector).
glm::mat4 Facing(glm::vec3 dir);

// One flat polygon; corners in either order: the front is the side outward points to.
void AddPolygon(Mesh& out, const Brush& b, std::vector<Corner> corners, glm::vec3 outward);

// Axis-aligned box between lo and hi, edges chamfered by bevel (0 for sharp).
void AddBox(Mesh& out, const Brush& b, glm::vec3 lo, glm::vec3 hi, float bevel = 0);

// Surface of revolution about the local y axis. profile holds (radius, height) points from the
// bottom up; the surface faces to the right of the walking direction (outward for a closed solid
// traced bottom pole, side, top pole). A radius of 0 closes the surface there.
void AddLathe(Mesh& out, const Brush& b, const std::vector<glm::vec2>& profile, int slices,
              bool inside = false);

// Ellipsoid with the given radii about centre.
void AddEllipsoid(Mesh& out, const Brush& b, glm::vec3 centre, glm::vec3 radii, int slices = 14,
                  int stacks = 9);

// A round eye: a ball in the white material with a pupil in the pupil material where its surface
// faces look (a unit direction) within the cone whose cosine is pupil_cos. Slices go around the
// gaze, stacks run from the back of the ball to the pupil.
void AddEye(Mesh& out, const Brush& b, glm::vec3 centre, float radius, glm::vec3 look,
            float pupil_cos, int white, int pupil, int slices, int stacks);

// A round tube through path with one radius per point; closed flat at both ends.
void AddTube(Mesh& out, const Brush& b, const std::vector<glm::vec3>& path,
             const std::vector<float>& radii, int sides = 8);

// A flat plate: a star-shaped outline in the local xy plane (seen from its centre point),
// thickness along z.
void AddSlab(Mesh& out, const Brush& b, const std::vector<glm::vec2>& outline, float thickness);

// A closed ring or open band between an outer and an inner outline of equal length in the local
// xy plane, front at -z, extruded from z = 0 to z = depth. Used for block letters.
void AddBand(Mesh& out, const Brush& b, const std::vector<glm::vec2>& outer,
             const std::vector<glm::vec2>& inner, float depth, bool closed, int front_material,
             int side_material);

// Points of an ellipse arc, degrees measured from +x toward +y.
std::vector<glm::vec2> Arc(glm::vec2 centre, glm::vec2 radii, float from_deg, float to_deg,
                           int steps);

// Deterministic pseudo-random numbers in [0, 1) for scattering details.
struct Scatter {
  std::uint32_t state;
  explicit Scatter(std::uint32_t seed) : state(seed * 2654435761u + 12345u) {}
  float Next();
  float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

}  // namespace art::meshes
