#pragma once

#include <filesystem>
#include <string_view>

namespace settings {

// Replaces `file` by `bytes` atomically: writes a temporary file in the same folder, flushes it to
// disk and renames it over `file`. On any failure throws WriteError naming the file and the cause;
// the old file is then untouched and no temporary file is left behind. An existing file keeps its
// permissions.
void ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace settings
