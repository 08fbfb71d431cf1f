/*
 * Picks the store once at start-up: a non-empty connection string decides for PostgreSQL, and a
 * build lacking that support refuses it instead of falling back to SQLite.
 */
#include "board/storage_factory.h"

#include <stdexcept>

#include "board/sqlite_storage.h"
#ifdef PONDIX_BOARD_POSTGRES
#include "board/postgres_storage.h"
#endif

namespace board {

std::unique_ptr<Storage> OpenStorage(const std::string& postgres,
                                     const std::filesystem::path& sqlite_file) {
  if (!postgres.empty()) {
#ifdef PONDIX_BOARD_POSTGRES
    return std::make_unique<PostgresStorage>(postgres);
#else
    throw std::runtime_error("this pondix-board was not built with PostgreSQL (--postgres)");
#endif
  }
  // An error in ec is not raised here: a missing folder shows up when SqliteStorage opens the file
  // and throws.
  std::error_code ec;
  if (sqlite_file.has_parent_path())
    std::filesystem::create_directories(sqlite_file.parent_path(), ec);
  return std::make_unique<SqliteStorage>(sqlite_file);
}

}  // namespace board
