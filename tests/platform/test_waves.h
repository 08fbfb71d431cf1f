#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace platform::testing {

// Writes a PCM wave file: `samples` interleaved, `bits` 8 or 16, or 32 for IEEE floats.
void WriteWave(const std::filesystem::path& file, int channels, int bits, int rate,
               const std::vector<double>& samples);

// `seconds` of a quiet 440 Hz tone, mono 16-bit at 22050 Hz.
void WriteTone(const std::filesystem::path& file, double seconds);

// A fresh, empty temporary folder removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace platform::testing
