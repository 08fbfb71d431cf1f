#pragma once

#include <cstdint>
#include <filesystem>

#include "board/storage.h"

namespace board {

// An export folder: entries.jsonl (one entry a line, with its owner's key hash) and
// games/<id>.replay, every entry's recording.
void ExportBoard(Storage& storage, const std::filesystem::path& folder);

struct ImportCount {
  std::int64_t added = 0;
  std::int64_t present = 0;  // already on the board
  std::int64_t refused = 0;  // a line or recording that does not hold together
};

// Adds the entries of an export. A line whose recording is missing or does not have the recorded
// hash is refused, not added. Throws std::runtime_error when the folder holds no export.
ImportCount ImportBoard(Storage& storage, const std::filesystem::path& folder);

}  // namespace board
