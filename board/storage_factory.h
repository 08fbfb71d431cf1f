#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "board/storage.h"

namespace board {

// The store the options name: PostgreSQL when a connection string is given, else the SQLite file
// (made with its folder on first start). Throws std::runtime_error with words for the operator.
std::unique_ptr<Storage> OpenStorage(const std::string& postgres,
                                     const std::filesystem::path& sqlite_file);

}  // namespace board
