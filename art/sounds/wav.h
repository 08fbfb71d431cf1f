#pragma once

#include <filesystem>
#include <vector>

namespace art {

constexpr int kSampleRate = 22050;

// Writes samples in -1..1 as a 16-bit PCM mono wave file at kSampleRate (values beyond the
// range are clamped).
void WriteWav(const std::filesystem::path& file, const std::vector<float>& samples);

}  // namespace art
