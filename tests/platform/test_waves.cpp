/*
 * Generates wave files for the tests, along with temporary folders to keep them in. WriteTone
 * computes a sine and passes it to WriteWave, which writes a 44-byte header followed by the
 * samples. Numbers go through Put16 and Put32, which fix the byte order, so the files come out the
 * same on any host. Failures are reported by exception, except during a folder's removal.
 */
#include "test_waves.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace platform::testing {
namespace {

void Put32(std::ofstream& out, uint32_t value) {
  const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                         static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  out.write(bytes, 4);
}

void Put16(std::ofstream& out, uint16_t value) {
  const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
  out.write(bytes, 2);
}

}  // namespace

void WriteWave(const std::filesystem::path& file, int channels, int bits, int rate,
               const std::vector<double>& samples) {
  std::ofstream out(file, std::ios::binary);
  // `samples` already counts every channel's values, so the channel count is not a factor: four
  // 16-bit samples make 8 bytes, mono or stereo.
  const uint32_t data_size = static_cast<uint32_t>(samples.size() * (bits / 8));
  const uint16_t format = bits == 32 ? 3 : 1;  // IEEE float or PCM
  out.write("RIFF", 4);
  // The 36 bytes between this field and the samples: 4 for "WAVE", 24 for the fmt chunk with its
  // header, 8 for the data chunk's header.
  Put32(out, 36 + data_size);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, format);
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(out, static_cast<uint16_t>(channels * bits / 8));
  Put16(out, static_cast<uint16_t>(bits));
  out.write("data", 4);
  Put32(out, data_size);
  for (double s : samples) {
    if (bits == 8) {
      // 8-bit wave samples are unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes 255.
      out.put(static_cast<char>(static_cast<uint8_t>(std::lround(128 + s * 127))));
    } else if (bits == 16) {
      Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767))));
    } else {
      const float f = static_cast<float>(s);
      uint32_t raw = 0;
      std::memcpy(&raw, &f, 4);
      Put32(out, raw);
    }
  }
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteTone(const std::filesystem::path& file, double seconds) {
  constexpr int kRate = 22050;
  std::vector<double> samples(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = 0.2 * std::sin(2 * M_PI * 440.0 * static_cast<double>(i) / kRate);
  }
  WriteWave(file, 1, 16, kRate, samples);
}

TempFolder::TempFolder() {
  // mkdtemp replaces the six X's in place, so it needs this writable string, which afterwards
  // holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "pondix-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temp folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing, which matters inside a
  // destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace platform::testing
