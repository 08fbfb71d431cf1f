#pragma once

#include <string>
#include <vector>

#include "game/scene/rm/mesh_importer.h"

namespace rm {

// The suffix of a packed mesh file: NAME.x is read from NAME.x.mesh, which holds the mesh data
// the desktop mesh reader made of NAME.x (EncodeMeshData's bytes).
inline constexpr const char* kPackedMeshSuffix = ".mesh";

// Imports .x files from their packed mesh data, for the browser, where no reader program can be
// started: the .x files were read when the page was built.
class PackedMeshImporter : public MeshImporter {
 public:
  void Prefetch(const std::vector<std::string>&) override {}
  // Throws rm::Error naming the .x file when its packed file is missing, unreadable or damaged.
  MeshData Import(const std::string& file) override;
};

}  // namespace rm
