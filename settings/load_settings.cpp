#include "settings/load_settings.h"

#include <fstream>
#include <optional>
#include <string>

#include "settings/field_reader.h"
#include "settings/leading_number.h"
#include "settings/replace_file.h"

namespace settings {
namespace {

// Replaces the file by the defaults, takes the default values and tells the player.
void UseDefaults(Settings& s, platform::Dialogs& dialogs, const std::filesystem::path& file) {
  ReplaceFile(file, kDefaultFile);
  s.Filtering = -1;
  s.MusicOn = -1;  // the first run without a file plays the music; the file written says FALSE
  s.ScreenWidth = 640;
  s.ScreenHeight = 480;
  s.FrameDelay = kDefaultFrameDelay;
  dialogs.MessageBox(std::string(kNoConfigMessage), "Pondix", platform::MessageIcon::Information);
}

void ApplyFlag(const std::string& text, int16_t& flag) {
  if (text == "TRUE") flag = -1;
}

}  // namespace

void LoadSettings(Settings& s, platform::Dialogs& dialogs, const std::filesystem::path& file) {
  std::optional<SevenValues> values;
  {
    std::ifstream in(file, std::ios::binary);
    if (in) values = ReadSevenValues(in);
  }
  if (!values) return UseDefaults(s, dialogs, file);

  const SevenValues& v = *values;
  ApplyFlag(v[0], s.Fullscreen);
  ApplyFlag(v[3], s.MusicOn);
  ApplyFlag(v[4], s.Filtering);
  ApplyFlag(v[5], s.FlatShading);

  // Numbers go in line order; one out of range sends the rest to the defaults, flags stay as set.
  const auto width = RoundToLong(LeadingNumber(v[1]));
  if (!width) return UseDefaults(s, dialogs, file);
  s.ScreenWidth = *width;
  const auto height = RoundToLong(LeadingNumber(v[2]));
  if (!height) return UseDefaults(s, dialogs, file);
  s.ScreenHeight = *height;
  const auto delay = RoundToInteger(LeadingNumber(v[6]));
  if (!delay) return UseDefaults(s, dialogs, file);
  s.FrameDelay = *delay;
}

}  // namespace settings
