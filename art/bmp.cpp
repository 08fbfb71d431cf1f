/*
 * Builds a complete bitmap file in a byte vector and hands it to WriteBytes in one piece. Both
 * WriteBmp overloads call PutHeaders first, which appends the 14-byte file header and 40 bytes of
 * info header, and then add the pixels as blue, green, red. The order of the appends is the file
 * layout, so none of them can be moved.
 */
#include "bmp.h"

#include "byte_output.h"

namespace art {
namespace {

constexpr std::uint32_t kNoCompression = 0;
constexpr std::uint32_t kBitFields = 3;

// The file header and the fields every bitmap info header starts with; bottom-up rows at 96 dpi.
void PutHeaders(std::vector<std::uint8_t>& out, int width, int height, std::uint32_t info_size,
                std::uint32_t bits, std::uint32_t compression, std::uint32_t data_size) {
  // Doubles as the offset of the first pixel byte, so info_size must count everything the caller
  // appends before its pixels.
  const std::uint32_t header_size = 14 + info_size;
  out.push_back('B');
  out.push_back('M');
  Put32(out, header_size + data_size);
  Put32(out, 0);
  Put32(out, header_size);
  Put32(out, info_size);
  Put32(out, std::uint32_t(width));
  // A positive height means bottom-up rows, which is why both callers count y down.
  Put32(out, std::uint32_t(height));
  Put16(out, 1);  // planes
  Put16(out, bits);
  Put32(out, compression);
  Put32(out, data_size);
  Put32(out, 3780);  // 96 dpi
  Put32(out, 3780);
  Put32(out, 0);  // palette size
  Put32(out, 0);  // important colours
}

}  // namespace

void WriteBmp(const std::filesystem::path& file, const Image& image) {
  // Rounds up to a multiple of 4: width 5 gives 15 + 3 = 18, masked to 16, so one pad byte.
  const std::uint32_t row_bytes = (std::uint32_t(image.width) * 3 + 3) & ~3u;
  const std::uint32_t data_size = row_bytes * std::uint32_t(image.height);
  const std::uint32_t header_size = 14 + 40;

  std::vector<std::uint8_t> out;
  out.reserve(header_size + data_size);
  PutHeaders(out, image.width, image.height, 40, 24, kNoCompression, data_size);
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb& p = image.at(x, y);
      out.push_back(p.b);
      out.push_back(p.g);
      out.push_back(p.r);
    }
    for (std::uint32_t pad = std::uint32_t(image.width) * 3; pad < row_bytes; ++pad)
      out.push_back(0);
  }

  WriteBytes(file, out);
}

void WriteBmp(const std::filesystem::path& file, const ImageRgba& image) {
  // Four bytes per pixel keep every row a multiple of 4, so no padding is needed.
  const std::uint32_t data_size = std::uint32_t(image.width) * 4 * std::uint32_t(image.height);
  // 40 bytes from PutHeaders, 16 of masks, 4 of colour space and 48 of zeros.
  const std::uint32_t info_size = 108;  // BITMAPV4HEADER
  const std::uint32_t header_size = 14 + info_size;

  std::vector<std::uint8_t> out;
  out.reserve(header_size + data_size);
  PutHeaders(out, image.width, image.height, info_size, 32, kBitFields, data_size);
  Put32(out, 0x00FF0000);                         // red mask
  Put32(out, 0x0000FF00);                         // green mask
  Put32(out, 0x000000FF);                         // blue mask
  Put32(out, 0xFF000000);                         // alpha mask
  Put32(out, 0x73524742);                         // colour space 'sRGB'
  for (int i = 0; i < 9 + 3; ++i) Put32(out, 0);  // end points and gamma, unused for sRGB
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgba& p = image.at(x, y);
      // Little-endian order of the masks above: blue is the lowest byte, alpha the highest.
      out.push_back(p.b);
      out.push_back(p.g);
      out.push_back(p.r);
      out.push_back(p.a);
    }
  }
  WriteBytes(file, out);
}

}  // namespace art
