#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/wave_decode.h"
#include "platform/wave_file.h"

namespace platform {

// The browser has no SDL: the wave is decoded by our own reader.
WaveData ReadWaveFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("Cannot read the sound file \"" + file +
                             "\": " + std::strerror(errno));
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return DecodeWave(bytes, file);
}

}  // namespace platform
