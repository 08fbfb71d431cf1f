/*
 * Gives the same bytes to two BMP readers: DecodeBmp from memory and Direct3DRM::LoadTexture from
 * a file. Either may refuse them with an rm::Error that names the file. A loaded texture must have
 * a positive size, matching pixels and its file name. When both readers accept the input, their
 * sizes and pixels must be equal.
 */
#include <exception>
#include <optional>
#include <string>

#include "fuzz_checks.h"
#include "fuzz_files.h"
#include "game/scene/rm/bmp_image.h"
#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/error.h"
#include "game/scene/rm/texture.h"

namespace fuzz {

void CheckTextureFile(Bytes bytes, const std::filesystem::path& folder) {
  const std::string file = (folder / "input.bmp").string();
  WriteBytes(file, bytes);
  // The web version's own decoder: it refuses the bytes with rm::Error naming the file, or reads
  // the pixels the desktop's reader reads (compared below when that reader accepts them too).
  std::optional<rm::RgbaImage> decoded;
  // A refusal leaves decoded empty and the check goes on, so LoadTexture is still tested on bytes
  // the decoder turns down.
  try {
    decoded = rm::DecodeBmp(bytes, file);
    Require(decoded->pixels.size() ==
                static_cast<size_t>(decoded->width) * static_cast<size_t>(decoded->height) * 4,
            "the decoded pixels do not match the decoded size");
  } catch (const rm::Error& error) {
    Require(std::string(error.what()).find(file) != std::string::npos,
            std::string("the decoder's error does not name the file: ") + error.what());
  }
  rm::Direct3DRM d3drm{PONDIX_MESH_READER};
  std::shared_ptr<rm::Texture> texture;
  try {
    texture = d3drm.LoadTexture(file);
  } catch (const rm::Error& error) {
    Require(std::string(error.what()).find(file) != std::string::npos,
            std::string("the error does not name the file: ") + error.what());
    // The loader's refusal ends the check even if the decoder accepted the bytes; the two need not
    // agree on what they refuse.
    return;
  } catch (const std::exception& error) {
    Require(false,
            std::string("a failed load threw something other than rm::Error: ") + error.what());
  }
  Require(texture != nullptr, "LoadTexture returned nothing");
  const int width = texture->Width();
  const int height = texture->Height();
  Require(width > 0 && height > 0, "a texture without pixels was accepted");
  // Four values per pixel, so 2 by 3 needs 24. Casting before multiplying keeps the product out of
  // int.
  Require(texture->Pixels().size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4,
          "the pixels do not match the size");
  // The corners are what a sampler clamps to.
  texture->Pixel(0, 0);
  // Relies on the positive size tested above; with a width of 0 this would ask for column -1.
  texture->Pixel(width - 1, height - 1);
  Require(texture->Name() == file, "the texture does not remember its file");
  if (decoded) {
    Require(decoded->width == width && decoded->height == height &&
                decoded->pixels == texture->Pixels(),
            "the decoder and the desktop's reader read different pixels");
  }
}

}  // namespace fuzz
