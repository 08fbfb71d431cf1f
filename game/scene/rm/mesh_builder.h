#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/scene/rm/material.h"
#include "game/scene/rm/texture.h"
#include "game/scene/rm/vector.h"

namespace rm {

class MeshImporter;

// One material of a mesh: the faces that share a colour, finish and texture.
struct MeshGroup {
  Color diffuse{1, 1, 1, 1};  // face colour; alpha below 1 is drawn blended, after opaque faces
  float power = 0;
  Color specular{0, 0, 0, 1};
  Color emissive{0, 0, 0, 1};
  std::string texture_file;          // as named by the file ("" when none)
  std::shared_ptr<Texture> texture;  // what is drawn: the file's texture or SetTexture's
};

// A triangle: three vertex indices wound clockwise seen from the front, and its group.
struct MeshFace {
  std::array<std::uint32_t, 3> v{};
  std::uint32_t group = 0;
};

struct MeshVertex {
  Vector position;
  Vector normal;  // unit length
  float u = 0;    // texture coordinates as in the file: v = 0 at the top of the picture
  float v = 0;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<Color> vertex_colors;  // empty, or one per vertex (replaces the face colour)
  std::vector<MeshFace> faces;
  std::vector<MeshGroup> groups;
};

struct Box {
  Vector min;
  Vector max;
};

struct Sphere {
  Vector center;
  float radius = 0;
};

// A mesh read from a DirectX .x file (text or binary), drawn at every frame that shows it as a
// visual. One builder may be shown by many frames; changing it changes them all.
class MeshBuilder {
 public:
  // importer: reads the files loaded into this builder (without one, LoadFromFile fails).
  explicit MeshBuilder(std::shared_ptr<MeshImporter> importer);
  MeshBuilder(const MeshBuilder&) = delete;
  MeshBuilder& operator=(const MeshBuilder&) = delete;

  // Reads the file (path relative to the current directory) with the file's own left-handed
  // coordinates, face winding, texture coordinates, materials and the textures they name (read
  // from the current directory). Replaces all earlier content, scaling, texture and material.
  // Throws rm::Error naming the file and the cause; on failure the old content stays.
  void LoadFromFile(const std::string& file);

  // Takes a copy of source's content as it stands (geometry, materials, the textures its file
  // named, the file's name), as if source's file had been loaded here and scaled alike.
  // Replaces all earlier content, scaling, texture and material of this builder.
  void CopyFrom(const MeshBuilder& source);

  // Multiplies every vertex; calls accumulate.
  void ScaleMesh(float sx, float sy, float sz);

  // Draws every face with this texture (nullptr: none), replacing the file's textures.
  void SetTexture(std::shared_ptr<Texture> texture);

  // Sets the finish of every face (see Material for what it changes); nullptr removes it.
  void SetMaterial(std::shared_ptr<Material> material);

  const MeshData& Data() const { return data_; }
  const std::shared_ptr<Material>& GetMaterial() const { return material_; }
  // The file last loaded ("" before the first load).
  const std::string& File() const { return file_; }
  int GetVertexCount() const { return static_cast<int>(data_.vertices.size()); }
  int GetFaceCount() const { return static_cast<int>(data_.faces.size()); }
  // Bounding box of the vertices; all zero when empty.
  Box GetBox() const;
  // A sphere holding every vertex (about the box's centre); kept up to date with the geometry.
  const Sphere& GetBoundingSphere() const { return bounds_; }

  // Changes whenever the geometry changes (load, scale): a drawing device rebuilds its vertex
  // buffer then, and only then.
  std::uint64_t GeometryVersion() const { return geometry_version_; }

 private:
  void GeometryChanged();

  MeshData data_;
  Sphere bounds_;
  std::shared_ptr<Material> material_;
  std::shared_ptr<MeshImporter> importer_;
  std::string file_;
  std::uint64_t geometry_version_ = 0;
};

}  // namespace rm
