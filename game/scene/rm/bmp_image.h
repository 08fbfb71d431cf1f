#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace rm {

// A decoded picture: width * height * 4 bytes R, G, B, A, rows top-down.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Decodes the bytes of a Windows bitmap: uncompressed 1-, 4- and 8-bit paletted pictures, 16-,
// 24- and 32-bit pictures with the default channel layout or explicit bit fields, rows bottom-up
// or top-down, the old 12-byte header and the 40-byte header and its longer successors. A 32-bit
// picture without bit fields whose fourth bytes are all zero is opaque. Throws rm::Error naming
// file on anything truncated, inconsistent or of another kind (compressed, larger than 16384
// pixels on a side).
RgbaImage DecodeBmp(std::span<const std::uint8_t> bytes, const std::string& file);

}  // namespace rm
