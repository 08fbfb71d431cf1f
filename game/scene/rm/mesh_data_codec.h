#pragma once

#include <string>
#include <vector>

#include "game/scene/rm/mesh_builder.h"

namespace rm {

// Mesh data as bytes, to pass it between processes. Textures are not carried, only their names.
std::vector<char> EncodeMeshData(const MeshData& data);
// Throws rm::Error naming file when the bytes are not a whole, consistent mesh.
MeshData DecodeMeshData(const std::vector<char>& bytes, const std::string& file);

}  // namespace rm
