/*
 * Converts picture files to plain pixels and plain pixels to FLTK images: ReadPicture packs
 * decoded bytes of one to four channels into 0xRRGGBB, and ToImage unpacks such values into a
 * buffer for drawing.
 */
#include "config/picture_file.h"

#include <FL/Fl_BMP_Image.H>

#include <algorithm>

namespace config {

std::optional<Picture> ReadPicture(const std::filesystem::path& file) {
  Fl_BMP_Image bmp(file.c_str());
  const int depth = bmp.d();
  if (bmp.w() <= 0 || bmp.h() <= 0 || depth < 1 || depth > 4 || bmp.count() < 1) return {};
  const auto* data = reinterpret_cast<const unsigned char*>(bmp.data()[0]);
  if (!data) return {};
  // FLTK gives a line size of 0 for rows without padding; the stride is then width times channels,
  // so 10 pixels of 3 channels make 30 bytes.
  const int line = bmp.ld() ? bmp.ld() : bmp.w() * depth;

  Picture picture;
  picture.width = bmp.w();
  picture.height = bmp.h();
  picture.pixels.reserve(std::size_t(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const unsigned char* row = data + std::size_t(y) * line;
    for (int x = 0; x < picture.width; ++x) {
      const unsigned char* p = row + std::size_t(x) * depth;
      // One or two channels are grey (plus alpha); three or four are red, green, blue (plus alpha).
      const std::uint32_t r = p[0], g = depth >= 3 ? p[1] : p[0], b = depth >= 3 ? p[2] : p[0];
      picture.pixels.push_back(r << 16 | g << 8 | b);
      if (depth == 2 || depth == 4) picture.alpha.push_back(p[depth - 1]);
    }
  }
  return picture;
}

std::unique_ptr<Fl_RGB_Image> ToImage(const Picture& picture) {
  // Opacity counts only when there is one value for each pixel; otherwise the image gets three
  // channels, so the loop below cannot read past the end of alpha.
  const bool has_alpha = picture.alpha.size() == picture.pixels.size() && !picture.alpha.empty();
  const int depth = has_alpha ? 4 : 3;
  auto* buffer = new unsigned char[std::max<std::size_t>(1, picture.pixels.size() * depth)];
  unsigned char* out = buffer;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint32_t c = picture.pixels[i];
    *out++ = (c >> 16) & 0xFF;
    *out++ = (c >> 8) & 0xFF;
    *out++ = c & 0xFF;
    if (has_alpha) *out++ = picture.alpha[i];
  }
  auto image = std::make_unique<Fl_RGB_Image>(buffer, picture.width, picture.height, depth);
  image->alloc_array = 1;  // the image frees the buffer
  return image;
}

}  // namespace config
