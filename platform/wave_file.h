#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A wave file's samples as 8-bit unsigned or 16-bit signed native-endian PCM, mono or stereo.
struct WaveData {
  std::vector<uint8_t> bytes;
  int channels = 0;
  int bits = 0;
  int rate = 0;
};

// Reads `file` with SDL's wave reader, converting any other sample format to 16 bits. Throws
// std::runtime_error naming the file and the reader's description of the failure.
WaveData ReadWaveFile(const std::string& file);

}  // namespace platform
