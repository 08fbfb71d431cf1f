#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace pondix {

// The board's address: an http:// or https:// address, ending in "/" so that the board's own
// paths join below it.
struct BoardAddress {
  std::string base;
};

// The board's address from --board when given, else from the board file: its first line that is
// neither blank nor a comment (#). Gives the sentence that tells the player what is wrong when
// there is none or it is not a web address.
std::variant<BoardAddress, std::string> FindBoardAddress(const std::optional<std::string>& option,
                                                         const std::filesystem::path& board_file);

// The address of `path` (such as "api/games") on the board.
std::string BoardApi(const BoardAddress& board, const std::string& path);

}  // namespace pondix
