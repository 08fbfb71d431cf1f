#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pondix {

// What the player asked for on the command line.
struct CommandLine {
  enum class Action { Play, Help, Version, Replay, Timedemo, Verify, Submit, Forget };
  Action action = Action::Play;
  std::string replay;                 // the file (or kept game's name) to replay, time or send
  std::optional<std::string> record;  // also keep this session in this file
  std::optional<std::string> board;   // the board's address, instead of the one in board.cfg
  std::optional<std::string> name;    // the player's name on the board
  bool dialog = false;                // ask and answer in dialog boxes (the desktop menu's way)
};

// What --submit sends when given no file.
inline constexpr const char* kDefaultSubmit = "best";

// Reads the arguments after the program's name, in the GNU form: long options, each also
// abbreviated to any unambiguous beginning, values as "--option VALUE" or "--option=VALUE", "--"
// ends the options. The value of --submit is optional: the next argument when it is not an
// option, else the best game. Returns the reason when they make no sense (an unknown option, a
// value missing or given to an option that takes none, an operand, two actions at once).
std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string Usage();

}  // namespace pondix
