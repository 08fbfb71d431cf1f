#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace pondix {

// The player's identity on the board: a key (32 random bytes as 64 lower-case hexadecimal
// digits) made at the first send, and the name the board last took. Both lie in the player's
// folder; the key file is private to the user (mode 0600).
inline constexpr const char* kBoardKeyFile = "board.key";
inline constexpr const char* kBoardNameFile = "board-name";

struct BoardKey {
  std::string hex;
};

// The key kept in `folder`, or nullopt when there is none; the reason when the file cannot be
// read or holds no key.
std::variant<std::optional<BoardKey>, std::string> ReadBoardKey(
    const std::filesystem::path& folder);

// The key kept in `folder`, made first when there is none: the folder is made private to the
// user when missing, and the file is created anew (never through a symbolic link, never over
// another file), mode 0600. Gives the reason when it cannot be made or read.
std::variant<BoardKey, std::string> BoardKeyMadeOnce(const std::filesystem::path& folder);

// The name kept in `folder`, or nullopt.
std::optional<std::string> KeptBoardName(const std::filesystem::path& folder);

// Keeps `name` in `folder` for the next sends; gives the reason when it cannot.
std::optional<std::string> KeepBoardName(const std::filesystem::path& folder,
                                         const std::string& name);

}  // namespace pondix
