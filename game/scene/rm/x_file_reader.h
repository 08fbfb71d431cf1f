#pragma once

#include <string>

#include "game/scene/rm/mesh_builder.h"

namespace rm {

// Reads a DirectX .x file (text or binary) into mesh data with the file's own left-handed
// coordinates, clockwise winding and texture coordinates, every mesh of the file placed by its
// frame transforms, and reads the textures its materials name (from the current directory).
// Throws rm::Error naming the file and the cause.
MeshData ReadXFile(const std::string& file);

}  // namespace rm
