// Our own wave decoder against ReadWaveFile (SDL's reader): the same samples for every sound of
// the art build and every encoding it converts; both refuse damaged files.
#include "platform/wave_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/wave_file.h"
#include "test_waves.h"

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Exactly equal, or for converted 16-bit samples within one step (SDL converts with vector
// instructions that round the ends of the range differently).
void ExpectSameWave(const WaveData& ours, const WaveData& sdl, int tolerance) {
  EXPECT_EQ(ours.rate, sdl.rate);
  EXPECT_EQ(ours.channels, sdl.channels);
  ASSERT_EQ(ours.bits, sdl.bits);
  ASSERT_EQ(ours.bytes.size(), sdl.bytes.size());
  if (tolerance == 0) {
    EXPECT_TRUE(ours.bytes == sdl.bytes);
    return;
  }
  for (std::size_t i = 0; i + 1 < ours.bytes.size(); i += 2) {
    std::int16_t a, b;
    std::memcpy(&a, ours.bytes.data() + i, 2);
    std::memcpy(&b, sdl.bytes.data() + i, 2);
    ASSERT_LE(std::abs(a - b), tolerance) << "sample " << i / 2;
  }
}

TEST(DecodeWave, EveryArtSoundAsReadWaveFileReadsIt) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PONDIX_BIN_DIR)) {
    if (entry.path().extension() != ".wav") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const WaveData ours = DecodeWave(ReadAll(entry.path()), entry.path().string());
    ExpectSameWave(ours, ReadWaveFile(entry.path().string()), 0);
    EXPECT_FALSE(ours.bytes.empty());
    ++count;
  }
  EXPECT_GE(count, 9) << "the art build's sounds are missing from " << PONDIX_BIN_DIR;
}

void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutChunk(Bytes& out, const char* id, const Bytes& body) {
  out.insert(out.end(), id, id + 4);
  Put32(out, std::uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2) out.push_back(0);
}

struct Encoding {
  const char* name;
  std::uint16_t tag;  // 1 PCM, 3 float, 6 A-law, 7 mu-law
  int channels;
  int bits;
  bool extensible = false;
  bool extra_chunk = false;  // an odd-sized chunk before fmt
};

// A second of ramps through the whole range, in the encoding.
Bytes MakeWave(const Encoding& e, int frames = 64) {
  Bytes data;
  for (int i = 0; i < frames * e.channels; ++i) {
    const double s = -1.0 + 2.0 * i / (frames * e.channels - 1);
    if (e.tag == 3) {
      const float f = float(s * 1.01);  // a little beyond full scale at both ends
      std::uint32_t raw;
      std::memcpy(&raw, &f, 4);
      Put32(data, raw);
    } else if (e.tag != 1) {
      data.push_back(std::uint8_t(i * 4 + 1));  // every fourth code
    } else if (e.bits == 8) {
      data.push_back(std::uint8_t(std::lround(127.5 + s * 127.5)));
    } else {
      const auto v = std::uint32_t(std::int64_t(std::llround(s * 2147483647.0)));
      for (int b = 4 - e.bits / 8; b < 4; ++b) data.push_back(std::uint8_t(v >> 8 * b));
    }
  }
  Bytes fmt;
  Put16(fmt, e.extensible ? 0xFFFE : e.tag);
  Put16(fmt, e.channels);
  Put32(fmt, 22050);
  Put32(fmt, 22050 * e.channels * e.bits / 8);
  Put16(fmt, e.channels * e.bits / 8);
  Put16(fmt, e.bits);
  if (e.extensible) {
    Put16(fmt, 22);
    Put16(fmt, e.bits);
    Put32(fmt, e.channels == 1 ? 4 : 3);
    Put16(fmt, e.tag);  // the sub-format: the encoding, then the fixed rest of the identifier
    for (std::uint8_t b :
         {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71})
      fmt.push_back(b);
  }
  Bytes body{'W', 'A', 'V', 'E'};
  if (e.extra_chunk) PutChunk(body, "LIST", Bytes(7, 'x'));
  PutChunk(body, "fmt ", fmt);
  PutChunk(body, "data", data);
  Bytes out{'R', 'I', 'F', 'F'};
  Put32(out, std::uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// ReadWaveFile's reading of the bytes, through a file; nothing when it refuses them.
std::optional<WaveData> ReadWithSdl(const Bytes& bytes, const std::filesystem::path& file) {
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  try {
    return ReadWaveFile(file.string());
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

TEST(DecodeWave, EveryEncodingAsReadWaveFileReadsIt) {
  testing::TempFolder folder;
  const std::vector<Encoding> encodings = {
      {"8-bit mono", 1, 1, 8},
      {"16-bit stereo", 1, 2, 16},
      {"16-bit, a chunk before fmt", 1, 1, 16, false, true},
      {"24-bit mono", 1, 1, 24},
      {"32-bit stereo", 1, 2, 32},
      {"float mono", 3, 1, 32},
      {"float stereo, extensible", 3, 2, 32, true},
      {"16-bit extensible", 1, 2, 16, true},
      {"A-law", 6, 1, 8},
      {"mu-law stereo", 7, 2, 8},
  };
  for (const Encoding& e : encodings) {
    SCOPED_TRACE(e.name);
    const Bytes bytes = MakeWave(e);
    const std::optional<WaveData> sdl = ReadWithSdl(bytes, folder.Path() / "w.wav");
    ASSERT_TRUE(sdl.has_value());
    const WaveData ours = DecodeWave(bytes, "w.wav");
    EXPECT_EQ(ours.bits, e.tag == 1 && e.bits <= 16 ? e.bits : 16);
    EXPECT_EQ(ours.bytes.size(), 64u * e.channels * ours.bits / 8);
    ExpectSameWave(ours, *sdl, e.tag == 1 && e.bits <= 16 ? 0 : 1);
  }
}

void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> 8 * i);
}

TEST(DecodeWave, DamagedFilesAreRefusedNamingTheFile) {
  testing::TempFolder folder;
  const Bytes plain = MakeWave({"", 1, 1, 16});
  auto edited = [](Bytes b, auto edit) {
    edit(b);
    return b;
  };
  // Offsets in `plain`: fmt chunk at 12 (body at 20: tag, channels, rate, byte rate, block
  // align at 32, bits at 34), data chunk at 36 (size at 40, samples from 44).
  struct Case {
    const char* name;
    Bytes bytes;
    const char* cause;
  };
  const std::vector<Case> cases = {
      {"empty", {}, "not a RIFF wave"},
      {"another format", edited(plain, [](Bytes& b) { b[8] = 'A'; }), "not a RIFF wave"},
      {"no fmt chunk", edited(plain, [](Bytes& b) { b[12] = 'X'; }), "no fmt chunk"},
      {"short fmt chunk", edited(plain, [](Bytes& b) { Set32(b, 16, 8); }),
       "fmt chunk is too short"},
      {"no data chunk", Bytes(plain.begin(), plain.begin() + 36), "no data chunk"},
      {"no channels", edited(plain, [](Bytes& b) { b[22] = 0; }), "no channels"},
      {"rate 0", edited(plain, [](Bytes& b) { Set32(b, 24, 0); }), "rate is 0"},
      {"12 bits", edited(plain, [](Bytes& b) { b[34] = 12; }), "12 bits"},
      {"compressed", edited(plain, [](Bytes& b) { b[20] = 2; }), "encoding 2"},
      {"fmt past the end", edited(plain, [](Bytes& b) { Set32(b, 16, 1000); }), "fmt chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ReadWithSdl(c.bytes, folder.Path() / "damaged.wav").has_value())
        << "the desktop's reader accepts it";
    try {
      DecodeWave(c.bytes, "damaged.wav");
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("\"damaged.wav\""), std::string::npos) << message;
      EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
  }
  // A data chunk cut short keeps its whole frames, as the desktop's reader does.
  const Bytes cut(plain.begin(), plain.end() - 3);
  const std::optional<WaveData> sdl = ReadWithSdl(cut, folder.Path() / "cut.wav");
  ASSERT_TRUE(sdl.has_value());
  const WaveData ours = DecodeWave(cut, "cut.wav");
  EXPECT_EQ(ours.bytes.size(), 62u * 2);
  ExpectSameWave(ours, *sdl, 0);
}

}  // namespace
}  // namespace platform
