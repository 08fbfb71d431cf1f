/*
 * Checks ReadWaveFile on small files made on the spot: which sample formats come back unchanged,
 * which are converted to 16 bits, and that errors name the file. Valid input comes from WriteWave,
 * so the expected sizes and values follow from the sample list.
 */
#include "platform/wave_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "test_waves.h"

namespace platform {
namespace {

TEST(ReadWaveFile, KeepsPlainFormatsAndConvertsOthersTo16Bits) {
  struct Case {
    int channels;
    int bits;
    int expected_bits;
  };
  testing::TempFolder folder;
  const std::vector<double> samples{0.0, 0.5, -0.5, 0.25};
  for (const Case& c : {Case{1, 8, 8}, Case{1, 16, 16}, Case{2, 16, 16}, Case{1, 32, 16}}) {
    // Appended piece by piece: GCC 12 at -O2 mistakes "literal" + std::string for an
    // overlapping copy (a false -Wrestrict).
    std::string name = "w";
    name += std::to_string(c.channels);
    name += std::to_string(c.bits);
    const auto file = folder.Path() / name;
    testing::WriteWave(file, c.channels, c.bits, 22050, samples);
    const WaveData wave = ReadWaveFile(file.string());
    EXPECT_EQ(wave.channels, c.channels);
    EXPECT_EQ(wave.bits, c.expected_bits);
    EXPECT_EQ(wave.rate, 22050);
    // Four samples across all channels, so 16-bit output is 8 bytes for mono and stereo alike; the
    // float file's 16 bytes shrink to 8.
    EXPECT_EQ(wave.bytes.size(), samples.size() * static_cast<size_t>(c.expected_bits / 8));
    if (c.expected_bits == 16) {
      int16_t second = 0;
      std::memcpy(&second, wave.bytes.data() + 2, 2);
      // 0.5 is about 16384 in 16 bits; the margin of 2 absorbs rounding and scaling by 32767 or
      // 32768.
      EXPECT_NEAR(second, 16384, 2) << c.bits;
    }
  }
}

TEST(ReadWaveFile, FailuresNameTheFile) {
  testing::TempFolder folder;
  const auto garbage = folder.Path() / "garbage.wav";
  std::FILE* f = std::fopen(garbage.c_str(), "wb");
  // Starts with a valid RIFF tag but has no "WAVE" at byte 8, so the reader must look past the
  // first four bytes to refuse it.
  std::fputs("RIFF not really a wave", f);
  std::fclose(f);
  for (const auto& file : {folder.Path() / "missing.wav", garbage}) {
    try {
      ReadWaveFile(file.string());
      ADD_FAILURE() << file << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(file.filename().string()), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
}  // namespace platform
