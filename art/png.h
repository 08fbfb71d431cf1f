#pragma once

#include <filesystem>

#include "bmp.h"

namespace art {

// Writes a non-interlaced 8-bit RGBA PNG (colour type 6), its pixel rows deflated by zlib.
void WritePng(const std::filesystem::path& file, const ImageRgba& image);

}  // namespace art
