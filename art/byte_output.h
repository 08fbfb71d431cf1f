#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// Little-endian byte output shared by the picture and sound file writers.
namespace art {

inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Writes the bytes as the whole file; throws naming the file when it cannot.
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

}  // namespace art
