// The desktop icons, read back with libpng as the desktop's icon loaders read them.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "media_files.h"

namespace art_media {
namespace {

Picture LoadPng(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    ADD_FAILURE() << file << ": " << image.message;
    return {};
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    ADD_FAILURE() << file << ": " << image.message;
    return {};
  }
  Picture picture{int(image.width), int(image.height), true, {}};
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4)
    picture.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
  return picture;
}

std::filesystem::path IconFile(int size) {
  return std::filesystem::path(PONDIX_ICON_DIR) / ("icon" + std::to_string(size) + ".png");
}

TEST(DesktopIcons, EverySizeIsTheFrogFaceDrawnSharplyAtThatSize) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const Picture p = LoadPng(IconFile(size));
    ASSERT_EQ(p.width, size);
    ASSERT_EQ(p.height, size);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(p.at(x, y).a, 0) << "corner " << x << "," << y;
    const Pixel& face = p.at(size / 2, size * 5 / 8);
    EXPECT_EQ(face.a, 255);
    EXPECT_GT(face.g, face.r + 40);
    EXPECT_GT(face.g, face.b + 40);
    // Drawn at this size, the outline is anti-aliased over a pixel or two: the partly
    // transparent pixels form a thin rim, about six per pixel of icon width. A smaller icon
    // blown up, smoothly or in blocks, has a soft rim as wide as its magnification.
    int opaque = 0, partial = 0;
    for (const Pixel& px : p.pixels) {
      opaque += px.a == 255;
      partial += px.a > 0 && px.a < 255;
    }
    EXPECT_GT(opaque, size * size / 3) << "the face fills the icon";
    EXPECT_LT(partial, 10 * size) << "the rim is soft over several pixels";
  }
}

TEST(DesktopIcons, SmallSizesMatchTheWindowIcons) {
  for (int size : {16, 32}) {
    SCOPED_TRACE(size);
    const Picture png = LoadPng(IconFile(size));
    const Picture bmp = LoadPicture("icon" + std::to_string(size) + ".bmp");
    ASSERT_EQ(png.pixels.size(), bmp.pixels.size());
    for (std::size_t i = 0; i < png.pixels.size(); ++i) {
      const Pixel &a = png.pixels[i], &b = bmp.pixels[i];
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << "pixel " << i;
    }
  }
}

}  // namespace
}  // namespace art_media
