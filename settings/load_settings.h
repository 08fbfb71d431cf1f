#pragma once

#include <filesystem>
#include <istream>
#include <string_view>

#include "settings/settings.h"

namespace settings {

// The file the game writes when it finds none it can use.
inline constexpr std::string_view kDefaultFile =
    "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n";

// What the game tells the player when LoadSettings wrote the defaults (titled "Pondix").
inline constexpr std::string_view kNoConfigMessage =
    "No config file was found; creating a new one with the default settings";

// Reads the game's settings from `file` (the pondix.cfg its layout gives).
// Flags turn on only on the exact text "TRUE". When the file is missing, short, unreadable or has
// a number out of range, the file is replaced by the defaults and `s` gets the default values
// (music on for this run; flags already read stay on); the result is then true, and the caller
// tells the player kNoConfigMessage. Throws WriteError when the default file cannot be written.
[[nodiscard]] bool LoadSettings(Settings& s, const std::filesystem::path& file);

// The settings kDefaultFile holds, read as LoadSettings reads a file, without any file: for runs
// that must not touch the player's settings nor write anywhere (checking a recording).
Settings DefaultFileSettings();

}  // namespace settings
