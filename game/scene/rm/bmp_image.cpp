#include "game/scene/rm/bmp_image.h"

#include <array>
#include <bit>
#include <cstddef>

#include "game/scene/rm/error.h"

namespace rm {
namespace {

constexpr std::uint32_t kNoCompression = 0;
constexpr std::uint32_t kBitFields = 3;
// Larger pictures than any GL implementation takes; a damaged header claiming more would make
// the decoder allocate gigabytes.
constexpr long long kLargestSide = 16384;

[[noreturn]] void Fail(const std::string& file, const std::string& why) {
  throw Error("cannot read texture '" + file + "': " + why);
}

// Little-endian fields at byte offsets, each checked against the end of the file.
class Fields {
 public:
  Fields(std::span<const std::uint8_t> bytes, const std::string& file)
      : bytes_(bytes), file_(file) {}

  std::uint32_t U16(std::size_t at) const {
    Need(at, 2);
    return bytes_[at] | bytes_[at + 1] << 8;
  }
  std::uint32_t U32(std::size_t at) const {
    Need(at, 4);
    return static_cast<std::uint32_t>(bytes_[at]) |
           static_cast<std::uint32_t>(bytes_[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes_[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
  }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  std::uint8_t U8(std::size_t at) const {
    Need(at, 1);
    return bytes_[at];
  }
  void Need(std::size_t at, std::size_t count) const {
    if (at > bytes_.size() || count > bytes_.size() - at) {
      Fail(file_, "the file ends early (" + std::to_string(bytes_.size()) + " bytes)");
    }
  }

 private:
  std::span<const std::uint8_t> bytes_;
  const std::string& file_;
};

// One channel described by a bit mask: where its bits lie and how to widen them to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  static Channel FromMask(std::uint32_t mask, const std::string& file) {
    Channel c;
    c.mask = mask;
    if (mask == 0) return c;
    c.shift = std::countr_zero(mask);
    c.bits = std::popcount(mask);
    if ((mask >> c.shift) != (1ull << c.bits) - 1) {
      Fail(file, "a colour mask with gaps in it");
    }
    return c;
  }

  // The channel's value scaled to 8 bits (v * 255 / largest, rounded down; 6-bit channels as
  // the desktop's reader widens them, 4v + v / 24, which tops out at 254), or its top 8 bits
  // when wider; `missing` when the picture has no such channel.
  std::uint8_t Value(std::uint32_t pixel, std::uint8_t missing) const {
    if (bits == 0) return missing;
    const std::uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
    if (bits == 6) return static_cast<std::uint8_t>(4 * v + v / 24);
    return static_cast<std::uint8_t>(v * 255 / ((1u << bits) - 1));
  }
};

struct Header {
  long long width = 0;
  long long height = 0;  // rows in the file; positive
  bool top_down = false;
  int bits = 0;
  std::uint32_t compression = kNoCompression;
  std::uint32_t colours_used = 0;
  std::size_t palette_at = 0;
  std::size_t palette_entry = 4;
  std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
  bool has_masks = false;
};

Header ReadHeader(const Fields& in, const std::string& file) {
  Header h;
  const std::uint32_t info_size = in.U32(14);
  if (info_size == 12) {  // the first OS/2 layout: 16-bit sizes, 3-byte palette entries
    h.width = in.U16(18);
    h.height = in.U16(20);
    h.bits = static_cast<int>(in.U16(24));
    h.palette_entry = 3;
  } else if (info_size >= 40) {
    h.width = in.I32(18);
    h.height = in.I32(22);
    h.bits = static_cast<int>(in.U16(28));
    h.compression = in.U32(30);
    h.colours_used = in.U32(46);
    // Bit fields follow the 40-byte header (or lie inside a longer one); the alpha mask only
    // inside a header of 56 bytes or more. The 64-byte OS/2 header has none.
    if (h.compression == kBitFields && info_size != 64) {
      h.masks = {in.U32(54), in.U32(58), in.U32(62), info_size >= 56 ? in.U32(66) : 0u};
      h.has_masks = true;
    }
  } else {
    Fail(file, "an unknown header of " + std::to_string(info_size) + " bytes");
  }
  h.palette_at = 14 + static_cast<std::size_t>(info_size);
  if (h.height < 0) {
    h.top_down = true;
    h.height = -h.height;
  }
  if (h.width <= 0 || h.height == 0 || h.width > kLargestSide || h.height > kLargestSide) {
    Fail(file, "its header claims " + std::to_string(h.width) + " x " +
                   std::to_string(h.top_down ? -h.height : h.height) + " pixels");
  }
  switch (h.bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      Fail(file, std::to_string(h.bits) + " bits per pixel are not supported");
  }
  const bool fields_allowed = h.bits == 16 || h.bits == 32;
  if (h.compression != kNoCompression && !(h.compression == kBitFields && fields_allowed)) {
    Fail(file, "compression " + std::to_string(h.compression) + " at " + std::to_string(h.bits) +
                   " bits per pixel is not supported");
  }
  if (h.bits == 16 && !h.has_masks) h.masks = {0x7C00, 0x03E0, 0x001F, 0};
  // Bit fields without a red mask describe no usable layout; the desktop's reader then takes the
  // depth's default (565 at 16 bits, XRGB at 32) whatever the other masks say, and so do we.
  if (h.has_masks && h.masks[0] == 0) {
    h.masks = h.bits == 16 ? std::array<std::uint32_t, 4>{0xF800, 0x07E0, 0x001F, 0}
                           : std::array<std::uint32_t, 4>{0xFF0000, 0xFF00, 0xFF, 0};
  }
  return h;
}

// The palette of a picture of at most 8 bits per pixel, as RGBA entries.
std::vector<std::array<std::uint8_t, 4>> ReadPalette(const Fields& in, const Header& h) {
  const std::uint32_t largest = 1u << h.bits;
  // A count beyond what the depth can index is taken as the full palette, as readers commonly do.
  const std::uint32_t count =
      h.colours_used == 0 || h.colours_used > largest ? largest : h.colours_used;
  in.Need(h.palette_at, static_cast<std::size_t>(count) * h.palette_entry);
  std::vector<std::array<std::uint8_t, 4>> palette(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t at = h.palette_at + static_cast<std::size_t>(i) * h.palette_entry;
    // Blue, green, red; the fourth byte of a 4-byte entry is reserved, not alpha.
    palette[i] = {in.U8(at + 2), in.U8(at + 1), in.U8(at), 255};
  }
  return palette;
}

}  // namespace

RgbaImage DecodeBmp(std::span<const std::uint8_t> bytes, const std::string& file) {
  const Fields in(bytes, file);
  in.Need(0, 18);
  if (bytes[0] != 'B' || bytes[1] != 'M') Fail(file, "not a Windows bitmap");
  const Header h = ReadHeader(in, file);
  const std::size_t data_at = in.U32(10);

  const auto width = static_cast<std::size_t>(h.width);
  const auto height = static_cast<std::size_t>(h.height);
  const std::size_t used_row = (width * static_cast<std::size_t>(h.bits) + 7) / 8;
  const std::size_t stride = (width * static_cast<std::size_t>(h.bits) + 31) / 32 * 4;
  // Every row whole; the last row's padding may be missing.
  in.Need(data_at, stride * (height - 1) + used_row);

  std::vector<std::array<std::uint8_t, 4>> palette;
  if (h.bits <= 8) palette = ReadPalette(in, h);
  const std::array<Channel, 4> channels = {
      Channel::FromMask(h.masks[0], file), Channel::FromMask(h.masks[1], file),
      Channel::FromMask(h.masks[2], file), Channel::FromMask(h.masks[3], file)};

  RgbaImage image;
  image.width = static_cast<int>(h.width);
  image.height = static_cast<int>(h.height);
  image.pixels.resize(width * height * 4);
  bool any_alpha = false;
  for (std::size_t row = 0; row < height; ++row) {
    const std::uint8_t* source = bytes.data() + data_at + row * stride;
    const std::size_t y = h.top_down ? row : height - 1 - row;
    std::uint8_t* out = image.pixels.data() + y * width * 4;
    for (std::size_t x = 0; x < width; ++x, out += 4) {
      if (h.bits <= 8) {
        const std::size_t bit = x * static_cast<std::size_t>(h.bits);
        const unsigned index =
            (source[bit / 8] >> (8 - h.bits - static_cast<int>(bit % 8))) & ((1u << h.bits) - 1);
        if (index >= palette.size()) {
          Fail(file, "a pixel's colour " + std::to_string(index) + " lies outside its palette of " +
                         std::to_string(palette.size()));
        }
        std::copy(palette[index].begin(), palette[index].end(), out);
      } else if (h.bits == 24) {
        const std::uint8_t* p = source + 3 * x;
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        out[3] = 255;
      } else if (h.bits == 32 && !h.has_masks) {
        const std::uint8_t* p = source + 4 * x;
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
        out[3] = p[3];
        any_alpha = any_alpha || p[3] != 0;
      } else {
        const std::uint8_t* p = source + (h.bits / 8) * x;
        std::uint32_t pixel = p[0] | p[1] << 8;
        if (h.bits == 32)
          pixel |= static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
        for (int c = 0; c < 4; ++c) out[c] = channels[c].Value(pixel, c == 3 ? 255 : 0);
      }
    }
  }
  // A 32-bit picture without bit fields may or may not use its fourth bytes as alpha: all zero
  // means it does not.
  if (h.bits == 32 && !h.has_masks && !any_alpha) {
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  }
  return image;
}

}  // namespace rm
