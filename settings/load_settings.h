#pragma once

#include <filesystem>
#include <string_view>

#include "platform/dialogs.h"
#include "settings/settings.h"

namespace settings {

// The file the game writes when it finds none it can use.
inline constexpr std::string_view kDefaultFile =
    "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n";

inline constexpr std::string_view kNoConfigMessage =
    "No config file was found; creating a new one with the default settings";

// Reads the game's settings from `file` (the pondix.cfg its layout gives).
// Flags turn on only on the exact text "TRUE". When the file is missing, short, unreadable or has
// a number out of range, the file is replaced by the defaults, `s` gets the default values (music
// on for this run; flags already read stay on) and the dialogs show kNoConfigMessage titled
// "Pondix". Throws WriteError when the default file cannot be written (nothing is shown then).
void LoadSettings(Settings& s, platform::Dialogs& dialogs, const std::filesystem::path& file);

}  // namespace settings
