// Our own bitmap decoder against SDL's reader: the same RGBA pixels for every picture the art
// build makes and for every layout a bitmap can have; clear errors for damaged files.
#include "game/scene/rm/bmp_image.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/scene/rm/error.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// SDL_LoadBMP's reading of the bytes as RGBA rows top-down; nothing when SDL refuses them.
std::optional<rm::RgbaImage> ReadWithSdl(const Bytes& bytes) {
  using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
  // The final argument 1 makes SDL close the memory stream itself, also when loading fails. The
  // stream only points into bytes, which must stay alive during the call.
  Surface loaded(
      SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1),
      SDL_FreeSurface);
  if (!loaded) return std::nullopt;
  // RGBA32 means the byte order red, green, blue, alpha on any host, so the rows can be compared
  // byte by byte.
  Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!rgba) return std::nullopt;
  rm::RgbaImage image{rgba->w, rgba->h, {}};
  for (int y = 0; y < rgba->h; ++y) {
    // SDL may pad its rows, so each one is found through pitch and only its 4 * w pixel bytes are
    // copied.
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch;
    image.pixels.insert(image.pixels.end(), row, row + 4 * rgba->w);
  }
  return image;
}

// Decodes the bytes both ways and stops at the first difference. A failed ASSERT leaves only this
// helper, so the calling loop still goes on to its next picture. The sizes are compared before the
// pixels, which keeps every index of the loop inside both arrays.
void ExpectSameAsSdl(const Bytes& bytes, const std::string& name) {
  SCOPED_TRACE(name);
  const std::optional<rm::RgbaImage> sdl = ReadWithSdl(bytes);
  ASSERT_TRUE(sdl.has_value()) << SDL_GetError();
  const rm::RgbaImage ours = rm::DecodeBmp(bytes, name);
  ASSERT_EQ(ours.width, sdl->width);
  ASSERT_EQ(ours.height, sdl->height);
  ASSERT_EQ(ours.pixels.size(), sdl->pixels.size());
  for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
    ASSERT_EQ(ours.pixels[i], sdl->pixels[i])
        << "pixel (" << i / 4 % ours.width << ", " << i / 4 / ours.width << ") channel " << i % 4;
  }
}

TEST(DecodeBmp, EveryArtPictureAsSdlReadsIt) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PONDIX_BIN_DIR)) {
    if (entry.path().extension() != ".bmp") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ExpectSameAsSdl(bytes, entry.path().filename().string());
    ++count;
  }
  // Without this lower bound a directory with no bitmaps would pass with nothing compared.
  EXPECT_GE(count, 20) << "the art build's pictures are missing from " << PONDIX_BIN_DIR;
}

// Writes the low byte first, whatever the host's byte order, and drops bits above 16: 0x1234
// becomes 34 12.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// How a test bitmap is stored.
struct Layout {
  const char* name;
  int bits;
  std::uint32_t compression = 0;  // 0 plain, 3 bit fields
  std::uint32_t info_size = 40;
  bool top_down = false;
  std::uint32_t colours = 0;                // palette entries written (0: the full palette)
  std::array<std::uint32_t, 4> masks = {};  // red, green, blue, alpha (bit fields, or packing)
  bool zero_alpha = false;                  // 32-bit: every fourth byte zero
};

constexpr int kWidth = 5;  // an odd width, so rows are padded at every depth
constexpr int kHeight = 3;

// Gives neighbouring pixels different colours, so swapped rows, columns or channels show up. The
// casts wrap at 256: alpha at (4, 2) is 240 + 60 = 300, stored as 44.
std::array<std::uint8_t, 4> SourceColour(int x, int y) {
  return {std::uint8_t(40 * x + 7), std::uint8_t(90 * y + 3), std::uint8_t(17 * (x + y) + 120),
          std::uint8_t(60 * x + 30 * y)};
}

// Keeps the top bits of each channel and moves them to the lowest set bit of its mask. With the
// 565 red mask 0xF800, red 167 becomes 167 >> 3 = 20, then 20 << 11 = 0xA000. A mask must be one
// run of at most 8 bits, or the shift by 8 - bits goes wrong.
std::uint32_t Pack(const std::array<std::uint8_t, 4>& c,
                   const std::array<std::uint32_t, 4>& masks) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    // The count of trailing zeros is undefined for 0, so a channel without a mask adds nothing.
    if (masks[i] == 0) continue;
    const int shift = __builtin_ctz(masks[i]);
    const int bits = __builtin_popcount(masks[i]);
    value |= (std::uint32_t(c[i]) >> (8 - bits)) << shift;
  }
  return value;
}

// A picture of kWidth x kHeight pixels in the layout: paletted pictures index their colours
// in a pattern that reaches the last entry; others store SourceColour.
Bytes MakeBmp(const Layout& l) {
  const bool paletted = l.bits <= 8;
  const std::uint32_t palette_size = paletted ? (l.colours ? l.colours : 1u << l.bits) : 0;
  // The 12-byte header goes with three-byte palette entries, the longer ones with four.
  const std::uint32_t entry = l.info_size == 12 ? 3 : 4;
  // With a 40-byte header the three colour masks follow it as 12 extra bytes; longer headers hold
  // them inside, so nothing is added.
  const std::uint32_t masks_after = l.compression == 3 && l.info_size == 40 ? 12 : 0;
  // Rounds a row up to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes of which 15 are used.
  const std::uint32_t stride = (kWidth * l.bits + 31) / 32 * 4;
  const std::uint32_t data_at = 14 + l.info_size + masks_after + palette_size * entry;
  Bytes out{'B', 'M'};
  Put32(out, data_at + stride * kHeight);
  Put32(out, 0);
  Put32(out, data_at);
  Put32(out, l.info_size);
  if (l.info_size == 12) {
    Put16(out, kWidth);
    Put16(out, kHeight);
    Put16(out, 1);
    Put16(out, l.bits);
  } else {
    Put32(out, kWidth);
    // A negative height marks rows stored from the top; -3 is written as 0xFFFFFFFD.
    Put32(out, l.top_down ? std::uint32_t(-kHeight) : kHeight);
    Put16(out, 1);
    Put16(out, l.bits);
    Put32(out, l.compression);
    Put32(out, stride * kHeight);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, l.colours);
    Put32(out, 0);
    // Masks start at byte 40 of the info header, so a 40-byte header gets none here and a 108-byte
    // one gets all four. Zeros then fill the header to its declared size, which keeps data_at
    // correct.
    for (std::uint32_t i = 0; i < 4 && 40 + 4 * i < l.info_size; ++i) Put32(out, l.masks[i]);
    while (out.size() < 14 + l.info_size) out.push_back(0);
    if (masks_after) {
      for (int i = 0; i < 3; ++i) Put32(out, l.masks[i]);
    }
  }
  // Entries are stored blue, green, red, with each product wrapped to a byte.
  for (std::uint32_t i = 0; i < palette_size; ++i) {
    out.push_back(std::uint8_t(i * 53));
    out.push_back(std::uint8_t(i * 91 + 5));
    out.push_back(std::uint8_t(255 - i * 37));
    if (entry == 4) out.push_back(0x55);  // reserved: not alpha
  }
  for (int row = 0; row < kHeight; ++row) {
    // row counts in file order and y in picture order: bottom-up, the first row stored is y = 2.
    const int y = l.top_down ? row : kHeight - 1 - row;
    Bytes line(stride, 0);
    for (int x = 0; x < kWidth; ++x) {
      auto colour = SourceColour(x, y);
      if (l.zero_alpha) colour[3] = 0;
      if (paletted) {
        const std::uint32_t index = (x + kWidth * y) % palette_size;
        const int bit = x * l.bits;
        // The leftmost pixel takes the highest bits of its byte. At 4 bits, x = 0 is shifted by 4
        // and x = 1 by 0, so both share byte 0.
        line[bit / 8] |= std::uint8_t(index << (8 - l.bits - bit % 8));
      } else if (l.bits == 24) {
        line[3 * x] = colour[2];
        line[3 * x + 1] = colour[1];
        line[3 * x + 2] = colour[0];
      } else {
        const std::uint32_t v = Pack(colour, l.masks);
        for (int b = 0; b < l.bits / 8; ++b) line[l.bits / 8 * x + b] = std::uint8_t(v >> 8 * b);
      }
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

constexpr std::array<std::uint32_t, 4> kArgb = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};

// Other tests pick entries 0, 1, 3 and 7 by position, so new layouts belong at the end.
const std::vector<Layout>& Layouts() {
  static const std::vector<Layout> layouts = {
      {"24 bits", 24},
      {"24 bits top-down", 24, 0, 40, true},
      {"24 bits, old header", 24, 0, 12},
      {"32 bits with alpha", 32, 0, 40, false, 0, kArgb},
      {"32 bits, alpha all zero", 32, 0, 40, false, 0, kArgb, true},
      {"32 bits, v4 bit fields with alpha", 32, 3, 108, false, 0, kArgb},
      {"32 bits, v5 bit fields, blue first, top-down",
       32,
       3,
       124,
       true,
       0,
       {0xFF00, 0xFF0000, 0xFF000000, 0xFF}},
      {"32 bits, bit fields after the header", 32, 3, 40, false, 0, {0xFF0000, 0xFF00, 0xFF, 0}},
      {"32 bits, v4 bit fields without alpha", 32, 3, 108, false, 0, {0xFF0000, 0xFF00, 0xFF, 0}},
      {"16 bits 555", 16, 0, 40, false, 0, {0x7C00, 0x3E0, 0x1F, 0}},
      {"16 bits 565 bit fields", 16, 3, 40, false, 0, {0xF800, 0x7E0, 0x1F, 0}},
      {"16 bits 4444 bit fields", 16, 3, 108, false, 0, {0xF00, 0xF0, 0xF, 0xF000}},
      {"32 bits, bit fields without a red mask",
       32,
       3,
       108,
       false,
       0,
       {0, 0xFF00, 0xFF, 0xFF000000}},
      {"16 bits, bit fields all zero", 16, 3, 108, false, 0, {0, 0, 0, 0}},
      {"8 bits, full palette", 8},
      {"8 bits, 12 colours", 8, 0, 40, false, 12},
      {"8 bits top-down", 8, 0, 40, true, 7},
      {"8 bits, old header", 8, 0, 12},
      {"4 bits", 4},
      {"4 bits, 9 colours", 4, 0, 40, false, 9},
      {"1 bit", 1},
  };
  return layouts;
}

TEST(DecodeBmp, EveryLayoutAsSdlReadsIt) {
  for (const Layout& layout : Layouts()) ExpectSameAsSdl(MakeBmp(layout), layout.name);
}

// The pixels themselves, not only agreement: the top-left of a bottom-up 24-bit picture is its
// first colour; a 32-bit picture keeps its alpha.
TEST(DecodeBmp, RowsComeOutTopDown) {
  for (const Layout& layout : {Layouts()[0], Layouts()[1], Layouts()[3]}) {
    SCOPED_TRACE(layout.name);
    const rm::RgbaImage image = rm::DecodeBmp(MakeBmp(layout), "t.bmp");
    // The last column of the first and last rows tells a vertical flip apart: green is 3 at y = 0
    // and 183 at y = 2.
    for (int y : {0, kHeight - 1}) {
      const auto expected = SourceColour(kWidth - 1, y);
      const std::uint8_t* p = image.pixels.data() + (y * kWidth + kWidth - 1) * 4;
      EXPECT_EQ(p[0], expected[0]);
      EXPECT_EQ(p[1], expected[1]);
      EXPECT_EQ(p[2], expected[2]);
      // 24-bit pixels carry no alpha and must come out opaque.
      EXPECT_EQ(p[3], layout.bits == 32 ? expected[3] : 255);
    }
  }
}

// Overwrites four bytes in place, low byte first; at + 3 must lie inside the buffer.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> 8 * i);
}

TEST(DecodeBmp, DamagedFilesAreRefusedNamingTheFile) {
  const Bytes plain = MakeBmp(Layouts()[0]);
  const Bytes paletted = MakeBmp({"", 8, 0, 40, false, 12});
  struct Case {
    const char* name;
    Bytes bytes;
    const char* cause;
  };
  // Takes its bytes by value, so each edit works on a copy and plain and paletted stay intact for
  // the later cases.
  auto edited = [](Bytes b, auto edit) {
    edit(b);
    return b;
  };
  // Offsets into the file: 10 pixel data, 14 header size, 18 width, 22 height, 28 bits per pixel,
  // 30 compression, 54 the first mask after a 40-byte header. The last case changes the fifth
  // pixel of the last stored row, just before its 3 padding bytes, since an index in the padding
  // would belong to no pixel.
  const std::vector<Case> cases = {
      {"empty", {}, "ends early"},
      {"only the magic", {'B', 'M'}, "ends early"},
      {"another format", edited(plain, [](Bytes& b) { b[0] = 'P'; }), "not a Windows bitmap"},
      {"header cut", Bytes(plain.begin(), plain.begin() + 30), "ends early"},
      {"pixels cut", Bytes(plain.begin(), plain.end() - 8), "ends early"},
      {"pixels beyond the end", edited(plain, [](Bytes& b) { Set32(b, 10, 1u << 31); }),
       "ends early"},
      {"no width", edited(plain, [](Bytes& b) { Set32(b, 18, 0); }), "0 x 3"},
      {"negative width", edited(plain, [](Bytes& b) { Set32(b, 18, std::uint32_t(-5)); }),
       "-5 x 3"},
      {"no height", edited(plain, [](Bytes& b) { Set32(b, 22, 0); }), "5 x 0"},
      {"huge", edited(plain, [](Bytes& b) { Set32(b, 18, 100000); }), "100000 x 3"},
      {"odd header size", edited(plain, [](Bytes& b) { Set32(b, 14, 20); }), "header of 20 bytes"},
      {"3 bits per pixel", edited(plain, [](Bytes& b) { b[28] = 3; }), "3 bits per pixel"},
      {"run-length compressed", edited(paletted, [](Bytes& b) { Set32(b, 30, 1); }),
       "compression 1"},
      {"bit fields at 24 bits", edited(plain, [](Bytes& b) { Set32(b, 30, 3); }), "compression 3"},
      {"a mask with a gap", edited(MakeBmp(Layouts()[7]), [](Bytes& b) { Set32(b, 54, 0xF0F000); }),
       "gaps"},
      {"palette cut", Bytes(paletted.begin(), paletted.begin() + 60), "ends early"},
      {"colour outside the palette", edited(paletted, [](Bytes& b) { b[b.size() - 1 - 3] = 200; }),
       "outside its palette of 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Each case must throw rm::Error with both the quoted file name and its cause in the
      // message. The checks are non-fatal, so one wrong message does not hide the cases after it.
      rm::DecodeBmp(c.bytes, "damaged.bmp");
      ADD_FAILURE() << "no error";
    } catch (const rm::Error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("'damaged.bmp'"), std::string::npos) << message;
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
  }
}

}  // namespace
