#pragma once

#include <filesystem>
#include <string>

namespace settings {

// The settings program's view of the file: the seven lines as text, in line order.
struct ConfigLines {
  std::string FullscreenLine;
  std::string WidthLine;
  std::string HeightLine;
  std::string MusicLine;
  std::string FilteringLine;
  std::string FlatLine;
  std::string FrameDelayLine;

  bool operator==(const ConfigLines&) const = default;
};

// Reads the first seven values of `file`. Throws ReadError when it cannot be opened or read or
// holds fewer than seven values.
ConfigLines ReadConfigLines(const std::filesystem::path& file);

// Replaces `file` by the seven lines, each followed by CR LF. A text that would not read back as
// itself (it holds a comma or line break, or starts or ends with a blank) is written in double
// quotes, so it cannot shift the lines after it. Texts read from a file never hold a double quote
// where it matters; a text starting with one is quoted too, which keeps the later lines in place.
// Throws WriteError on failure, leaving any old file as it was.
void WriteConfigLines(const ConfigLines& lines, const std::filesystem::path& file);

}  // namespace settings
