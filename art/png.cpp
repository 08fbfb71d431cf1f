/*
 * Builds the whole PNG in memory and hands it to WriteBytes in one piece. The pixels are flattened
 * to filter-prefixed rows, deflated into one buffer, and framed by PutChunk as a single IDAT
 * between the header and the end chunk.
 */
#include "png.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "byte_output.h"

namespace art {
namespace {

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // PNG integers are big-endian, so the top byte goes first: 280 (0x118) becomes 00 00 01 18.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// A chunk: length, four-letter type, data, and the CRC-32 of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              const std::vector<std::uint8_t>& data) {
  PutBig32(out, std::uint32_t(data.size()));
  // Kept as an index, not a pointer, because the inserts below may reallocate the vector. It also
  // leaves the length field out of the CRC.
  const std::size_t type_at = out.size();
  // Stops at four characters so the literal's terminating zero stays out of the file.
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(crc32(0L, Z_NULL, 0), out.data() + type_at, uInt(4 + data.size()));
  PutBig32(out, std::uint32_t(crc));
}

}  // namespace

void WritePng(const std::filesystem::path& file, const ImageRgba& image) {
  // Each row starts with its filter type; 0 stores the row as it is.
  std::vector<std::uint8_t> rows;
  // One filter byte plus four bytes per pixel: a 32x32 icon needs 32 * (1 + 128) = 4128 bytes.
  rows.reserve(std::size_t(image.height) * (1 + std::size_t(image.width) * 4));
  for (int y = 0; y < image.height; ++y) {
    rows.push_back(0);
    for (int x = 0; x < image.width; ++x) {
      const Rgba& p = image.at(x, y);
      rows.insert(rows.end(), {p.r, p.g, p.b, p.a});
    }
  }
  // packed_size goes into compress2 as the buffer's capacity and comes back as the length really
  // used, hence the resize afterwards.
  uLongf packed_size = compressBound(uLong(rows.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, rows.data(), uLong(rows.size()), Z_BEST_COMPRESSION) !=
      Z_OK)
    throw std::runtime_error("cannot compress the pixels of " + file.string());
  packed.resize(packed_size);

  std::vector<std::uint8_t> header;
  PutBig32(header, std::uint32_t(image.width));
  PutBig32(header, std::uint32_t(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // bit depth, RGBA, deflate, filters, no interlace

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  WriteBytes(file, out);
}

}  // namespace art
