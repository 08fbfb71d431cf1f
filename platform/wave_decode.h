#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/wave_file.h"

namespace platform {

// Decodes the bytes of a RIFF wave file as ReadWaveFile reads a file, without SDL: 8-bit unsigned
// and 16-bit signed PCM, mono or stereo, are kept as they are; 24- and 32-bit PCM, 32-bit float,
// A-law and mu-law become 16-bit signed native-endian samples. A data chunk cut short keeps its
// whole frames. Throws std::runtime_error naming file when the bytes are not such a wave (no fmt
// or data chunk, a chunk running past the end, another encoding, more than two channels).
WaveData DecodeWave(std::span<const std::uint8_t> bytes, const std::string& file);

}  // namespace platform
