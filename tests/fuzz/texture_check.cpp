#include <exception>
#include <string>

#include "fuzz_checks.h"
#include "fuzz_files.h"
#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/error.h"
#include "game/scene/rm/texture.h"

namespace fuzz {

void CheckTextureFile(Bytes bytes, const std::filesystem::path& folder) {
  const std::string file = (folder / "input.bmp").string();
  WriteBytes(file, bytes);
  rm::Direct3DRM d3drm{PONDIX_MESH_READER};
  std::shared_ptr<rm::Texture> texture;
  try {
    texture = d3drm.LoadTexture(file);
  } catch (const rm::Error& error) {
    Require(std::string(error.what()).find(file) != std::string::npos,
            std::string("the error does not name the file: ") + error.what());
    return;
  } catch (const std::exception& error) {
    Require(false,
            std::string("a failed load threw something other than rm::Error: ") + error.what());
  }
  Require(texture != nullptr, "LoadTexture returned nothing");
  const int width = texture->Width();
  const int height = texture->Height();
  Require(width > 0 && height > 0, "a texture without pixels was accepted");
  Require(texture->Pixels().size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4,
          "the pixels do not match the size");
  // The corners are what a sampler clamps to.
  texture->Pixel(0, 0);
  texture->Pixel(width - 1, height - 1);
  Require(texture->Name() == file, "the texture does not remember its file");
}

}  // namespace fuzz
