#pragma once

#include <filesystem>
#include <string_view>

namespace settings {

// Replaces `file` by `bytes` atomically: writes a temporary file in the same folder, flushes it to
// disk and renames it over `file`. On any failure throws WriteError naming the file and the cause;
// the old file is then untouched and no temporary file is left behind. An existing file keeps its
// permissions.
//   - An existing file the user may not write, or whose write bits are all off (root included),
//     is not replaced: WriteError.
//   - A writable file in a folder that takes no new file is written in place (emptied, written and
//     flushed to disk); a failure half-way through can then leave it short.
//   - A symbolic link is written through: the file it points to is replaced, in that file's folder.
void ReplaceFile(const std::filesystem::path& file, std::string_view bytes);

// The same for another kind of file: `what` names it in the messages ("cannot write `what` ...").
void ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string_view what);

}  // namespace settings
