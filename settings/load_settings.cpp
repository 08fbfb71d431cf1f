#include "settings/load_settings.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "settings/field_reader.h"
#include "settings/leading_number.h"
#include "settings/replace_file.h"

namespace settings {
namespace {

// The default values, as the path that writes the default file leaves them.
void TakeDefaults(Settings& s) {
  s.Filtering = -1;
  s.MusicOn = -1;  // the first run without a file plays the music; the file written says FALSE
  s.ScreenWidth = 640;
  s.ScreenHeight = 480;
  s.FrameDelay = kDefaultFrameDelay;
}

void ApplyFlag(const std::string& text, int16_t& flag) {
  if (text == "TRUE") flag = -1;
}

// Reads the settings from `in`; false when the defaults must be taken (flags read stay set).
bool ReadSettings(Settings& s, std::istream& in) {
  const std::optional<SevenValues> values = ReadSevenValues(in);
  if (!values) return false;

  const SevenValues& v = *values;
  ApplyFlag(v[0], s.Fullscreen);
  ApplyFlag(v[3], s.MusicOn);
  ApplyFlag(v[4], s.Filtering);
  ApplyFlag(v[5], s.FlatShading);

  // Numbers go in line order; one out of range sends the rest to the defaults, flags stay as set.
  const auto width = RoundToLong(LeadingNumber(v[1]));
  if (!width) return false;
  s.ScreenWidth = *width;
  const auto height = RoundToLong(LeadingNumber(v[2]));
  if (!height) return false;
  s.ScreenHeight = *height;
  const auto delay = RoundToInteger(LeadingNumber(v[6]));
  if (!delay) return false;
  s.FrameDelay = *delay;
  return true;
}

}  // namespace

bool LoadSettings(Settings& s, const std::filesystem::path& file) {
  bool read = false;
  {
    std::ifstream in(file, std::ios::binary);
    if (in) read = ReadSettings(s, in);
  }
  if (read) return false;
  ReplaceFile(file, kDefaultFile);
  TakeDefaults(s);
  return true;
}

Settings DefaultFileSettings() {
  Settings s;
  std::istringstream in{std::string(kDefaultFile)};
  if (!ReadSettings(s, in)) TakeDefaults(s);
  return s;
}

}  // namespace settings
