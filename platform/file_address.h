#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The file:// address of a local file, for the desktop's opener: the absolute path with every byte
// other than letters, digits, "-", ".", "_", "~" and "/" written as %XX.
std::string FileAddress(const std::filesystem::path& file);

}  // namespace platform
