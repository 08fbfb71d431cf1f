#pragma once

#include <filesystem>
#include <string>

#include "mesh.h"

namespace art::meshes {

// The DirectX text form ("xof 0302txt 0064") of one mesh: Mesh, MeshNormals, MeshMaterialList
// and, when the mesh is textured, MeshTextureCoords. Numbers are fixed-point, so equal meshes give
// equal bytes.
std::string XFileText(const IndexedMesh& mesh, const std::string& name);

void WriteXFile(const std::filesystem::path& file, const IndexedMesh& mesh,
                const std::string& name);

}  // namespace art::meshes
