/*
 * Gathers flat polygons into a mesh and turns them into indexed triangles with shared vertices and
 * smoothed normals. Polygons name their materials and smoothing groups by index, so merging meshes
 * has to renumber both. No normals are stored while a mesh is being built: Compile derives them
 * from the order of the corners, blends them within each group, then splits the polygons into
 * triangles. Code that moves corners must therefore keep their winding.
 */
#include "mesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unordered_map>

namespace art::meshes {

// Alpha starts at 1 and power at 12; a caller wanting glass or water changes them on the result
// before AddMaterial.
Material Colour(float r, float g, float b, float glow, float shine) {
  Material m;
  m.face = {r, g, b, 1};
  m.power = 12;
  m.specular = glm::vec3(shine);
  m.emissive = glm::vec3(r, g, b) * glow;
  return m;
}

// An equal material gives back its existing index, and entries are only appended here, so indices
// handed out earlier stay valid.
int Mesh::AddMaterial(const Material& m) {
  auto it = std::find(materials.begin(), materials.end(), m);
  if (it != materials.end()) return int(it - materials.begin());
  materials.push_back(m);
  return int(materials.size()) - 1;
}

int Mesh::NewGroup(float crease) {
  crease_degrees.push_back(crease);
  return int(crease_degrees.size()) - 1;
}

void Mesh::Append(const Mesh& other) {
  std::vector<int> material_map;
  for (const Material& m : other.materials) material_map.push_back(AddMaterial(m));
  const int group_base = int(crease_degrees.size());
  // Groups are shifted, not merged: with 3 groups here, the other mesh's group 1 becomes 4, so
  // touching parts never blend across the seam.
  crease_degrees.insert(crease_degrees.end(), other.crease_degrees.begin(),
                        other.crease_degrees.end());
  for (Polygon p : other.polygons) {
    p.material = material_map[p.material];
    p.group += group_base;
    polygons.push_back(std::move(p));
  }
  textured = textured || other.textured;
}

// Winding is left alone, so an f that mirrors would turn the faces inside out; Transform handles
// that case.
void Deform(Mesh& mesh, const std::function<glm::vec3(glm::vec3)>& f) {
  for (Polygon& p : mesh.polygons)
    for (Corner& c : p.corners) c.pos = f(c.pos);
}

void Transform(Mesh& mesh, const glm::mat4& m) {
  const bool mirrors = glm::determinant(glm::mat3(m)) < 0;
  for (Polygon& p : mesh.polygons) {
    for (Corner& c : p.corners) c.pos = glm::vec3(m * glm::vec4(c.pos, 1));
    // A mirror flips the winding, so it is reversed back. Corner 0 stays first as the start of the
    // triangle fan: 0,1,2,3 becomes 0,3,2,1.
    if (mirrors) std::reverse(p.corners.begin() + 1, p.corners.end());
  }
}

namespace {

// The angle a polygon has at one of its corners: the corner's share of a blended normal.
float CornerAngle(const Polygon& p, std::size_t i) {
  const std::size_t n = p.corners.size();
  const glm::vec3 here = p.corners[i].pos;
  glm::vec3 a = p.corners[(i + n - 1) % n].pos - here;
  glm::vec3 b = p.corners[(i + 1) % n].pos - here;
  const float la = glm::length(a), lb = glm::length(b);
  // A repeated point has no angle; weight 0 also avoids dividing by zero.
  if (la == 0 || lb == 0) return 0;
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
}

using WeldKey = std::array<std::int64_t, 4>;

// Positions round to steps of 0.0001, so corners that differ only by rounding noise usually meet:
// 0.50003 and 0.50004 both give 5000.
WeldKey Weld(int group, glm::vec3 p) {
  constexpr double grid = 1e4;
  return {group, std::llround(p.x * grid), std::llround(p.y * grid), std::llround(p.z * grid)};
}

using VertexKey = std::array<std::uint32_t, 8>;

// Order-free lookups: the output order comes from the polygons, not from the tables.
struct HashWords {
  template <typename Array>
  std::size_t operator()(const Array& a) const {
    std::uint64_t h = 1469598103934665603ull;
    for (auto w : a) h = (h ^ std::uint64_t(w)) * 1099511628211ull;
    return std::size_t(h ^ (h >> 29));
  }
};

// Compares exact bits, unlike Weld: vertices merge only when position, normal and uv are all
// identical, and 0 and -0 count as different.
VertexKey KeyOf(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
  return {std::bit_cast<std::uint32_t>(p.x),  std::bit_cast<std::uint32_t>(p.y),
          std::bit_cast<std::uint32_t>(p.z),  std::bit_cast<std::uint32_t>(n.x),
          std::bit_cast<std::uint32_t>(n.y),  std::bit_cast<std::uint32_t>(n.z),
          std::bit_cast<std::uint32_t>(uv.x), std::bit_cast<std::uint32_t>(uv.y)};
}

}  // namespace

glm::vec3 FaceNormal(const std::vector<Corner>& corners) {
  glm::vec3 sum(0);
  // Each cross product is as long as twice its triangle's area, so slivers hardly tilt the sum.
  // Fewer than three corners or no area gives zero, which Compile skips.
  for (std::size_t i = 1; i + 1 < corners.size(); ++i)
    sum += glm::cross(corners[i].pos - corners[0].pos, corners[i + 1].pos - corners[0].pos);
  const float len = glm::length(sum);
  return len > 0 ? sum / len : glm::vec3(0);
}

IndexedMesh Compile(const Mesh& mesh) {
  std::vector<glm::vec3> face_normals;
  face_normals.reserve(mesh.polygons.size());
  for (const Polygon& p : mesh.polygons) face_normals.push_back(FaceNormal(p.corners));

  // Which corners of which polygons share a point, per smoothing group.
  struct Use {
    std::size_t polygon;
    float weight;
  };
  std::unordered_map<WeldKey, std::vector<Use>, HashWords> welds;
  welds.reserve(mesh.polygons.size() * 2);
  for (std::size_t i = 0; i < mesh.polygons.size(); ++i) {
    const Polygon& p = mesh.polygons[i];
    // Undrawn polygons are entered too, so they still shape the normals of their drawn neighbours.
    for (std::size_t c = 0; c < p.corners.size(); ++c)
      welds[Weld(p.group, p.corners[c].pos)].push_back({i, CornerAngle(p, c)});
  }

  IndexedMesh out;
  out.textured = mesh.textured;
  std::unordered_map<VertexKey, int, HashWords> vertex_index;
  vertex_index.reserve(mesh.polygons.size() * 4);
  std::vector<int> material_map(mesh.materials.size(), -1);

  for (std::size_t i = 0; i < mesh.polygons.size(); ++i) {
    const Polygon& p = mesh.polygons[i];
    if (p.material < 0 || std::size_t(p.material) >= mesh.materials.size() || p.group < 0 ||
        std::size_t(p.group) >= mesh.crease_degrees.size())
      throw std::invalid_argument("mesh polygon names a material or smoothing group it lacks");
    const glm::vec3 own = face_normals[i];
    if (!p.drawn || own == glm::vec3(0) || p.corners.size() < 3) continue;
    const float crease = mesh.crease_degrees[p.group];
    // With a crease of 60 the limit is about 0.4999: a neighbour at 45 degrees (0.707) blends, one
    // at 90 (0) stays sharp. The slack admits faces meeting at exactly the crease angle.
    const float min_cos = std::cos(glm::radians(crease)) - 1e-4f;

    std::vector<int> ids;
    for (const Corner& c : p.corners) {
      glm::vec3 n = own;
      if (crease > 0) {
        glm::vec3 sum(0);
        for (const Use& u : welds.at(Weld(p.group, c.pos))) {
          const glm::vec3 other = face_normals[u.polygon];
          if (glm::dot(other, own) >= min_cos) sum += other * u.weight;
        }
        // Normals that cancel out leave the face's own normal in place.
        if (glm::length(sum) > 1e-6f) n = glm::normalize(sum);
      }
      // Texture coordinates tell vertices apart only where they are written: untextured, round
      // parts share one vertex at each pole and along each seam instead of one per facet.
      const glm::vec2 uv = mesh.textured ? c.uv : glm::vec2(0);
      // The index is the slot filled just below, so the three vertex arrays must grow together.
      const auto [it, added] =
          vertex_index.try_emplace(KeyOf(c.pos, n, uv), int(out.positions.size()));
      if (added) {
        out.positions.push_back(c.pos);
        out.normals.push_back(n);
        out.uvs.push_back(uv);
      }
      ids.push_back(it->second);
    }

    // Materials are numbered by first use, and those no polygon reaches here with are dropped.
    if (material_map[p.material] < 0) {
      material_map[p.material] = int(out.materials.size());
      out.materials.push_back(mesh.materials[p.material]);
    }
    for (std::size_t k = 1; k + 1 < ids.size(); ++k) {
      const glm::vec3 a = out.positions[ids[0]];
      const glm::vec3 b = out.positions[ids[k]], c = out.positions[ids[k + 1]];
      // Skip collapsed corners (at a pole, a closed outline's repeated point): a sliver would
      // only carry rounding noise for a normal.
      const float longest = std::max({glm::length(b - a), glm::length(c - a), glm::length(c - b)});
      // Measured against the longest side squared, so the test works alike at any scale; it also
      // catches three equal points, as 0 <= 0.
      if (glm::length(glm::cross(b - a, c - a)) <= 1e-5f * longest * longest) continue;
      out.triangles.push_back({ids[0], ids[k], ids[k + 1]});
      out.triangle_material.push_back(material_map[p.material]);
    }
  }
  return out;
}

}  // namespace art::meshes
