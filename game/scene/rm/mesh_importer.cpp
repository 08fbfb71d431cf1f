#include "game/scene/rm/mesh_importer.h"

#include <map>
#include <memory>

#include "game/scene/rm/error.h"

namespace rm {

MeshData ReadXFile(const std::string& file, MeshImporter& importer) {
  MeshData data = importer.Import(file);

  // Textures named by the materials, read from the current directory, each file once.
  std::map<std::string, std::shared_ptr<Texture>> textures;
  for (MeshGroup& group : data.groups) {
    if (group.texture_file.empty()) continue;
    auto& texture = textures[group.texture_file];
    if (texture == nullptr) {
      try {
        texture = std::make_shared<Texture>(Texture::FromFile(group.texture_file));
      } catch (const Error& error) {
        throw Error("mesh '" + file + "': " + error.what());
      }
    }
    group.texture = texture;
  }
  return data;
}

}  // namespace rm
