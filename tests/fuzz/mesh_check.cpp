/*
 * Writes the input to a file, loads it as a mesh and accepts two outcomes. A refusal must be an
 * rm::Error that names the file and leaves the builder empty. An accepted mesh must pass
 * CheckLoaded, which tests indices, groups, textures and normals against each other, and must pass
 * it again after scaling.
 */
#include <cmath>
#include <exception>
#include <string>

#include "fuzz_checks.h"
#include "fuzz_files.h"
#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/error.h"
#include "game/scene/rm/mesh_builder.h"

namespace fuzz {
namespace {

// A loaded mesh must be safe to draw: every index a drawing device follows is in range, and every
// texture it samples has its pixels.
void CheckLoaded(const rm::MeshBuilder& mesh) {
  const rm::MeshData& data = mesh.Data();
  const size_t vertices = data.vertices.size();
  Require(data.vertex_colors.empty() || data.vertex_colors.size() == vertices,
          "vertex colours do not match the vertices");
  for (const rm::MeshFace& face : data.faces) {
    // An index equal to the count already fails: with 3 vertices only 0 to 2 pass.
    for (const auto index : face.v) Require(index < vertices, "a face names a missing vertex");
    Require(face.group < data.groups.size(), "a face names a missing material");
  }
  for (const rm::MeshGroup& group : data.groups) {
    if (group.texture_file.empty()) continue;
    Require(group.texture != nullptr, "texture '" + group.texture_file + "' named but not read");
    const rm::Texture& texture = *group.texture;
    // Four values per pixel, so 2 by 3 needs 24. The sizes are tested as positive first, because a
    // negative int cast to size_t would become huge.
    Require(texture.Width() > 0 && texture.Height() > 0 &&
                texture.Pixels().size() == static_cast<size_t>(texture.Width()) *
                                               static_cast<size_t>(texture.Height()) * 4,
            "a texture's pixels do not match its size");
  }
  Require(mesh.GetVertexCount() == static_cast<int>(vertices), "the vertex count is wrong");
  for (const rm::MeshVertex& vertex : data.vertices) {
    const rm::Vector& n = vertex.normal;
    Require(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z),
            "a normal is not finite");
  }
}

}  // namespace

void CheckMeshFile(Bytes bytes, const std::filesystem::path& folder) {
  const std::string file = (folder / "input.x").string();
  WriteBytes(file, bytes);
  rm::Direct3DRM d3drm{PONDIX_MESH_READER};
  const auto mesh = d3drm.CreateMeshBuilder();
  try {
    mesh->LoadFromFile(file);
  } catch (const rm::Error& error) {
    Require(std::string(error.what()).find(file) != std::string::npos,
            std::string("the error does not name the file: ") + error.what());
    // The builder was fresh before the load, so a zero count and an empty file name mean it is
    // unchanged.
    Require(mesh->GetVertexCount() == 0 && mesh->File().empty(), "a failed load changed the mesh");
    return;
  } catch (const std::exception& error) {
    Require(false,
            std::string("a failed load threw something other than rm::Error: ") + error.what());
  }
  CheckLoaded(*mesh);
  Require(mesh->File() == file, "the mesh does not remember its file");
  // The axes get different factors, and the whole check is repeated because scaling must not leave
  // a non-finite normal or a bad index. GetBox is called just to run it; its result is dropped.
  mesh->ScaleMesh(0.5f, 2.0f, 1.0f);
  mesh->GetBox();
  CheckLoaded(*mesh);
}

}  // namespace fuzz
