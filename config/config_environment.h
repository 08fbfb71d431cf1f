#pragma once

#include <filesystem>
#include <functional>

#include "platform/dialogs.h"

namespace config {

// What the settings window needs from outside: the dialogs, the folder holding its pictures, the
// settings file it edits and the desktop's height in pixels.
struct ConfigEnvironment {
  platform::Dialogs& dialogs;
  std::filesystem::path data_dir;
  std::filesystem::path settings_file;
  std::function<int()> desktop_height;
};

}  // namespace config
