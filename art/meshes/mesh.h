#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace art::meshes {

// A surface look as a mesh file stores it.
struct Material {
  glm::vec4 face{1, 1, 1, 1};  // diffuse colour and opacity
  float power = 8;             // specular exponent
  glm::vec3 specular{0, 0, 0};
  glm::vec3 emissive{0, 0, 0};
  std::string texture;  // picture file the material names, empty for none

  friend bool operator==(const Material&, const Material&) = default;
};

// Solid colour with a touch of shine; glow adds that fraction of the colour as emissive light.
Material Colour(float r, float g, float b, float glow = 0, float shine = 0.15f);

struct Corner {
  glm::vec3 pos{0};
  glm::vec2 uv{0};
};

// A polygon, wound clockwise seen from its front (the side its light falls on). It is cut into
// triangles fanning out from its first corner, so it must be convex or star-shaped about that
// corner; turning it over keeps the first corner first.
struct Polygon {
  std::vector<Corner> corners;
  int material = 0;
  int group = 0;  // smoothing group: normals blend only inside one group
  // False for a polygon that only shapes the normals of its neighbours in the group: it is left
  // out of the file (a part of a surface that is never seen, kept so that the seen part next to
  // it stays round across the edge).
  bool drawn = true;
};

// A mesh under construction: polygons with positions and texture coordinates. Normals are
// derived when it is compiled, per smoothing group, blending across an edge only where the two
// faces meet at less than the group's crease angle (round where round, crisp where boxy).
struct Mesh {
  std::vector<Material> materials;
  std::vector<Polygon> polygons;
  std::vector<float> crease_degrees;  // one per smoothing group
  bool textured = false;              // write texture coordinates

  int AddMaterial(const Material& m);  // index of m, reusing an equal one
  int NewGroup(float crease);
  void Append(const Mesh& other);  // other's groups and materials keep their own identity
};

// Moves every corner; normals follow at compile time.
void Deform(Mesh& mesh, const std::function<glm::vec3(glm::vec3)>& f);
// Affine transform of every corner; flips the winding when the transform mirrors.
void Transform(Mesh& mesh, const glm::mat4& m);

// The finished, indexed form written to a file: one normal and one texture coordinate per vertex,
// triangles only.
struct IndexedMesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::ivec3> triangles;
  std::vector<int> triangle_material;
  std::vector<Material> materials;
  bool textured = false;
};

// The unit normal of the front of a polygon wound clockwise from its front (left-handed axes), or
// zero for one without area: the sum of its fan triangles' cross products, so slightly bent
// polygons still get a fair normal.
glm::vec3 FaceNormal(const std::vector<Corner>& corners);

// Throws std::invalid_argument for a polygon naming a material or group the mesh lacks.
IndexedMesh Compile(const Mesh& mesh);

}  // namespace art::meshes
