#pragma once

#include <string>
#include <vector>

#include "game/scene/rm/mesh_builder.h"

namespace rm {

// Reads the geometry and materials of .x files for the mesh builders: on the desktop through the
// mesh reader program (XFileImporter), in the browser from the mesh data packed at build time
// (PackedMeshImporter).
class MeshImporter {
 public:
  virtual ~MeshImporter() = default;

  // Names files (relative to the current directory) that will be imported soon, so an importer
  // that can may start on them while the caller goes on.
  virtual void Prefetch(const std::vector<std::string>& files) = 0;

  // Geometry and materials of the file (relative to the current directory), without textures;
  // throws rm::Error naming the file.
  virtual MeshData Import(const std::string& file) = 0;
};

// Reads a DirectX .x file (text or binary) into mesh data with the file's own left-handed
// coordinates, clockwise winding and texture coordinates, every mesh of the file placed by its
// frame transforms, and reads the textures its materials name (from the current directory).
// Throws rm::Error naming the file and the cause. The file is imported through importer.
MeshData ReadXFile(const std::string& file, MeshImporter& importer);

}  // namespace rm
