#pragma once

#include <string>

#include "game/scene/rm/isolated_worker.h"
#include "game/scene/rm/mesh_builder.h"

namespace rm {

// The .x importer is not proof against every damaged file, so it runs in a child process of its
// own (see IsolatedWorker), started when the importer is made and serving every file read
// through it.
class XFileImporter {
 public:
  XFileImporter();
  // Geometry and materials of the file's bytes, without textures; throws rm::Error naming file.
  MeshData Import(const std::vector<char>& bytes, const std::string& file);

 private:
  IsolatedWorker worker_;
};

// Reads a DirectX .x file (text or binary) into mesh data with the file's own left-handed
// coordinates, clockwise winding and texture coordinates, every mesh of the file placed by its
// frame transforms, and reads the textures its materials name (from the current directory).
// Throws rm::Error naming the file and the cause. The file is imported through importer.
MeshData ReadXFile(const std::string& file, XFileImporter& importer);

}  // namespace rm
