/*
 * Builds the whole file in memory, a 44-byte header and then two bytes a sample, and hands it to
 * WriteBytes in one piece.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "byte_output.h"

namespace art {
namespace {

void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
}

}  // namespace

void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples) {
  const std::uint32_t data_size = std::uint32_t(samples.size()) * 2;
  std::vector<std::uint8_t> out;
  out.reserve(44 + data_size);
  PutTag(out, "RIFF");
  // The RIFF size leaves out the first 8 bytes, the tag and this field: 44 + data_size - 8.
  Put32(out, 36 + data_size);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kSampleRate);
  Put32(out, kSampleRate * 2);  // bytes per second
  Put16(out, 2);                // bytes per frame
  Put16(out, 16);               // bits per sample
  PutTag(out, "data");
  Put32(out, data_size);
  for (float s : samples) {
    // Clamping comes first so that the product fits 16 bits: 1 gives 32767 and -1 gives -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, std::uint32_t(std::uint16_t(std::int16_t(v))));
  }

  WriteBytes(file, out);
}

}  // namespace art
