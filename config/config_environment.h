#pragma once

#include <filesystem>
#include <functional>

#include "platform/dialogs.h"

namespace config {

// What the settings window needs from outside: the dialogs, the program's directory (which holds
// pondix.cfg and the pictures) and the desktop's height in pixels.
struct ConfigEnvironment {
  platform::Dialogs& dialogs;
  std::filesystem::path program_dir;
  std::function<int()> desktop_height;
};

}  // namespace config
