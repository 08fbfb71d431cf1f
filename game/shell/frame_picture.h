#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace pondix {

// For tests of a playback's pictures: the picture of one frame, written to a file as it is shown.
// Asked for with PONDIX_TEST_PICTURE=FRAME:FILE (for replays and timedemos only), so a test gets
// the frame it wants however fast the playback runs. A FRAME below 0 counts back from the
// recording's last frame (-1: the frame before it).
struct FramePicture {
  long long frame = 0;
  std::filesystem::path file;
  bool armed = false;    // the frame is being drawn now
  bool written = false;  // the picture is in the file
};

// The picture PONDIX_TEST_PICTURE asks for; none when unset or not FRAME:FILE.
std::optional<FramePicture> FramePictureFromEnvironment();

// Writes `rgba` (`width` x `height`, rows from the top, 4 bytes a pixel) as a binary PPM file.
bool WritePpm(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
              int height);

}  // namespace pondix
