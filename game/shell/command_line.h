#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pondix {

// What the player asked for on the command line.
struct CommandLine {
  enum class Action { Play, Help, Version, Replay, Timedemo, Verify };
  Action action = Action::Play;
  std::string replay;                 // the file (or kept game's name) to replay or time
  std::optional<std::string> record;  // also keep this session in this file
};

// Reads the arguments after the program's name, in the GNU form: long options, each also
// abbreviated to any unambiguous beginning, values as "--option VALUE" or "--option=VALUE", "--"
// ends the options. Returns the reason when they make no sense (an unknown option, a value missing
// or given to an option that takes none, an operand, two actions at once).
std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args);

// The --help text.
std::string Usage();

}  // namespace pondix
