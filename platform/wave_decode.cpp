/*
 * Turns the bytes of a RIFF wave held in memory into plain 8- or 16-bit samples. DecodeWave checks
 * the header, finds the fmt chunk and lets ReadFormat reject what the sample code cannot handle,
 * then finds the data chunk. 8- and 16-bit PCM is copied, while other encodings go sample by
 * sample through ToSixteenBits. The converters do no checks of their own and rely on ReadFormat
 * having passed the format; failures leave through Fail as exceptions.
 */
#include "platform/wave_decode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace platform {
namespace {

constexpr std::uint16_t kPcm = 0x0001;
constexpr std::uint16_t kFloat = 0x0003;
constexpr std::uint16_t kALaw = 0x0006;
constexpr std::uint16_t kMuLaw = 0x0007;
constexpr std::uint16_t kExtensible = 0xFFFE;

[[noreturn]] void Fail(const std::string& file, const std::string& why) {
  throw std::runtime_error("Cannot read the sound file \"" + file + "\": " + why);
}

// Little-endian whatever the machine: the highest byte is taken first, so bytes 34 12 give 0x1234.
// It does not check bounds, so callers make sure that `at + count` lies inside `bytes`.
std::uint32_t Le(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

struct Chunk {
  std::span<const std::uint8_t> body;
  bool cut_short = false;  // its size runs past the end of the file
};

// The first chunk with the id among the RIFF form's chunks (after "RIFF", size, "WAVE").
std::optional<Chunk> FindChunk(std::span<const std::uint8_t> bytes, const char* id) {
  // Each search starts again behind the 12-byte header, so fmt and data may come in either order.
  std::size_t at = 12;
  while (bytes.size() >= 8 && at <= bytes.size() - 8) {
    const std::size_t size = Le(bytes, at + 4, 4);
    const std::size_t body = at + 8;
    const std::size_t left = bytes.size() - body;
    if (std::memcmp(bytes.data() + at, id, 4) == 0) {
      return Chunk{bytes.subspan(body, std::min(size, left)), size > left};
    }
    // Without this stop the next position would lie past the end; chunks behind an oversized one
    // are not found.
    if (size > left) break;
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return std::nullopt;
}

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int block_align = 0;
  int bits = 0;
};

// A Format that is returned has one or two channels, a rate above 0 and a supported pair of tag
// and bits.
Format ReadFormat(const Chunk& chunk, const std::string& file) {
  const auto body = chunk.body;
  if (body.size() < 16 || chunk.cut_short) Fail(file, "its fmt chunk is too short");
  Format f;
  f.tag = static_cast<std::uint16_t>(Le(body, 0, 2));
  f.channels = static_cast<int>(Le(body, 2, 2));
  // Dropping the top bit keeps the rate from turning negative as an int.
  f.rate = static_cast<int>(Le(body, 4, 4) & 0x7FFFFFFF);
  f.block_align = static_cast<int>(Le(body, 12, 2));
  f.bits = static_cast<int>(Le(body, 14, 2));
  if (f.tag == kExtensible) {
    // The encoding is the first two bytes of the sub-format's identifier.
    if (body.size() < 40 || Le(body, 16, 2) < 22)
      Fail(file, "its extensible fmt chunk is too short");
    f.tag = static_cast<std::uint16_t>(Le(body, 24, 2));
  }
  if (f.channels == 0) Fail(file, "it has no channels");
  if (f.channels > 2) Fail(file, std::to_string(f.channels) + " channels are not supported");
  if (f.rate == 0) Fail(file, "its sample rate is 0");
  const bool known =
      (f.tag == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32)) ||
      (f.tag == kFloat && f.bits == 32) || ((f.tag == kALaw || f.tag == kMuLaw) && f.bits == 8);
  if (!known) {
    Fail(file, "encoding " + std::to_string(f.tag) + " at " + std::to_string(f.bits) +
                   " bits per sample is not supported");
  }
  // This also guarantees a block alignment of at least 1, which DecodeWave divides by, and samples
  // packed without gaps: 24-bit stereo must give 2 * 24 / 8 = 6.
  if (f.block_align != f.channels * f.bits / 8) {
    Fail(file, "its block alignment " + std::to_string(f.block_align) + " does not match " +
                   std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
  }
  return f;
}

// After the XOR, the top bit set means positive, the next three bits are the segment and the low
// four the step. Code 0xD5 becomes 0x80 and gives 8; code 0xAA becomes 0xFF and gives (0xF0 +
// 0x108) << 6 = 32256.
std::int16_t FromALaw(std::uint8_t code) {
  code ^= 0x55;
  const int segment = (code >> 4) & 7;
  int magnitude = (code & 0x0F) << 4;
  magnitude += segment == 0 ? 8 : 0x108;
  if (segment > 1) magnitude <<= segment - 1;
  return static_cast<std::int16_t>((code & 0x80) ? magnitude : -magnitude);
}

// All bits are inverted first, after which a set top bit means negative. Code 0xFF gives 0x84 -
// 0x84 = 0; code 0x00 gives 132 - (252 << 7) = -32124.
std::int16_t FromMuLaw(std::uint8_t code) {
  code = static_cast<std::uint8_t>(~code);
  const int magnitude = (((code & 0x0F) << 3) + 0x84) << ((code >> 4) & 7);
  return static_cast<std::int16_t>((code & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

// A sample in [-1, 1] to 16 bits, clamped, truncated toward zero.
std::int16_t FromUnit(float sample) {
  // The limits are handled before the cast because converting a float outside the integer's range
  // is undefined. 0.5 becomes 16383.
  if (sample >= 1.0f) return 32767;
  if (sample <= -1.0f) return -32768;
  return static_cast<std::int16_t>(sample * 32767.0f);
}

// `p` must have f.bits / 8 readable bytes. PCM of 8 or 16 bits must not come here, as the default
// case would take it for a wider sample.
std::int16_t ToSixteenBits(const std::uint8_t* p, const Format& f) {
  switch (f.tag) {
    case kALaw:
      return FromALaw(*p);
    case kMuLaw:
      return FromMuLaw(*p);
    case kFloat: {
      float value;
      const std::uint32_t raw =
          static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
          static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
      std::memcpy(&value, &raw, sizeof value);
      return FromUnit(value);
    }
    default: {
      // 24 or 32 bits: the top 24 bits as a fraction of full scale.
      std::uint32_t raw = 0;
      const int bytes = f.bits / 8;
      // The sample is aligned to the top of the word so that its sign bit lands in bit 31. The
      // 24-bit value 0x400000 becomes 0x40000000, then 4194304 after the shift below, which is 0.5
      // of full scale.
      for (int i = 0; i < bytes; ++i)
        raw |= static_cast<std::uint32_t>(p[i]) << (8 * (4 - bytes + i));
      const auto wide = static_cast<std::int32_t>(raw);
      return FromUnit(static_cast<float>(wide >> 8) * (1.0f / 8388608.0f));
    }
  }
}

}  // namespace

WaveData DecodeWave(std::span<const std::uint8_t> bytes, const std::string& file) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    Fail(file, "not a RIFF wave file");
  }
  const std::optional<Chunk> format_chunk = FindChunk(bytes, "fmt ");
  if (!format_chunk) Fail(file, "it has no fmt chunk");
  const Format f = ReadFormat(*format_chunk, file);
  const std::optional<Chunk> data = FindChunk(bytes, "data");
  if (!data) Fail(file, "it has no data chunk");

  // Rounding down drops an incomplete last frame: 10 bytes of 16-bit stereo make 2 frames, and 2
  // bytes are left out.
  const std::size_t frames = data->body.size() / static_cast<std::size_t>(f.block_align);
  const std::size_t samples = frames * static_cast<std::size_t>(f.channels);
  WaveData wave;
  wave.rate = f.rate;
  wave.channels = f.channels;
  if (f.tag == kPcm && (f.bits == 8 || f.bits == 16)) {
    wave.bits = f.bits;
    const auto kept = data->body.first(frames * static_cast<std::size_t>(f.block_align));
    wave.bytes.assign(kept.begin(), kept.end());
    if constexpr (std::endian::native == std::endian::big) {
      if (f.bits == 16) {
        for (std::size_t i = 0; i + 1 < wave.bytes.size(); i += 2)
          std::swap(wave.bytes[i], wave.bytes[i + 1]);
      }
    }
    return wave;
  }
  wave.bits = 16;
  wave.bytes.resize(samples * 2);
  const int sample_bytes = f.bits / 8;
  for (std::size_t i = 0; i < samples; ++i) {
    const std::int16_t value =
        ToSixteenBits(data->body.data() + i * static_cast<std::size_t>(sample_bytes), f);
    // Copying the value's own bytes stores it in native order, so this path needs no swap like the
    // one above.
    std::memcpy(wave.bytes.data() + 2 * i, &value, 2);
  }
  return wave;
}

}  // namespace platform
