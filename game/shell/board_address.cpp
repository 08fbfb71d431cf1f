/*
 * Settles which board address to use, from the option if given and otherwise from a text file, and
 * brings it to one form. FindBoardAddress passes the trimmed candidate to Checked, which returns
 * either the address or a message for the user. BoardApi builds on the closing slash that Checked
 * ensures.
 */
#include "game/shell/board_address.h"

#include <fstream>

#include "platform/http/web_address.h"

namespace pondix {
namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

std::variant<BoardAddress, std::string> Checked(const std::string& address,
                                                const std::string& where) {
  auto whole = platform::HttpAddress(address);
  if (!whole) {
    return "the board's address '" + address + "'" + where +
           " is not a web address (it should start with http:// or https://)";
  }
  // The path is the board's folder: "http://host/pondix" and "http://host/pondix/" are one board.
  const auto query = whole->find_first_of("?#");
  if (query != std::string::npos) whole->resize(query);
  if (whole->back() != '/') *whole += '/';
  return BoardAddress{*whole};
}

}  // namespace

std::variant<BoardAddress, std::string> FindBoardAddress(const std::optional<std::string>& option,
                                                         const std::filesystem::path& board_file) {
  if (option) return Checked(Trimmed(*option), "");
  std::ifstream in(board_file);
  std::string line;
  while (in && std::getline(in, line)) {
    line = Trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    // The first line with content decides: if it is no web address, the later ones are not tried.
    return Checked(line, " in " + board_file.string());
  }
  return "no board address: give one with --board URL, or write it on a line of " +
         board_file.string();
}

std::string BoardApi(const BoardAddress& board, const std::string& path) {
  // The base brings the slash, so path should not start with one.
  return board.base + path;
}

}  // namespace pondix
