/*
 * Turns the program's arguments into a CommandLine or into one sentence saying what is wrong with
 * them, and holds the help text. The loop splits an argument at "=", finds its option in a table
 * by name or beginning, fetches its value, and stores it in a field or as the single action. Rules
 * about which options go together wait until after the loop, because options may come in any
 * order. The first mistake ends the parsing. A new option needs a table entry and a branch in the
 * loop; without the branch it would act as help.
 */
#include "game/shell/command_line.h"

#include <array>
#include <string_view>

namespace pondix {
namespace {

// Whether an option takes a value. Optional takes the next argument only when that does not look
// like another option.
enum class Value { None, Required, Optional };

struct LongOption {
  std::string_view name;
  Value value;
};
// The count must match the list: too many entries do not compile, and too few leave options with
// an empty name at the end.
constexpr std::array<LongOption, 11> kOptions{{
    {"help", Value::None},
    {"version", Value::None},
    {"replay", Value::Required},
    {"timedemo", Value::Required},
    {"verify", Value::Required},
    {"record", Value::Required},
    {"submit", Value::Optional},
    {"forget", Value::None},
    {"board", Value::Required},
    {"name", Value::Required},
    {"dialog", Value::None},
}};

// Sets `field` to `value` once; a second time is a mistake.
std::optional<std::string> SetOnce(std::optional<std::string>& field, std::string_view option,
                                   const std::string& value) {
  // Even the same value twice is refused, whereas an action may be repeated unchanged.
  if (field) return "option '--" + std::string(option) + "' given twice";
  field = value;
  return std::nullopt;
}

// The option `name` stands for, by its full name or an unambiguous beginning.
std::variant<const LongOption*, std::string> FindOption(std::string_view name) {
  const LongOption* found = nullptr;
  int matches = 0;
  for (const LongOption& option : kOptions) {
    // A full name wins at once, so it could not be ambiguous even if a longer option began with
    // it. The pointer leads into the constant table and stays valid.
    if (option.name == name) return &option;
    // An empty name is the beginning of every option, so it is left out and "--=x" is reported as
    // unrecognized. Otherwise "--veri" finds verify, while "--ver" fits both version and verify
    // and is ambiguous.
    if (!name.empty() && option.name.substr(0, name.size()) == name) {
      found = &option;
      ++matches;
    }
  }
  if (matches == 1) return found;
  if (matches > 1) return "option '--" + std::string(name) + "' is ambiguous";
  return "unrecognized option '--" + std::string(name) + "'";
}

}  // namespace

std::variant<CommandLine, std::string> ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool action_given = false;
  // Views a name in the constant table, so it is still valid in later rounds; it serves only the
  // message about two actions.
  std::string_view action_name;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // "--" ends the options as usual, but there are no plain arguments to follow it, so anything
    // after it is a mistake.
    if (arg == "--") {
      if (i + 1 < args.size()) return "unexpected argument '" + args[i + 1] + "'";
      break;
    }
    // There are no one-letter options: "-h" is reported as an unrecognized option, while "last",
    // "-" and an empty argument are unexpected arguments.
    if (arg.size() < 3 || arg.substr(0, 2) != "--") {
      if (!arg.empty() && arg[0] == '-' && arg != "-") {
        return "unrecognized option '" + arg + "'";
      }
      return "unexpected argument '" + arg + "'";
    }
    // Only the first "=" splits, so a value may contain more of them. For "--name=Ann" it is at 6:
    // the name is the 4 characters from 2, and the value starts at 7.
    const std::size_t equals = arg.find('=');
    const std::string_view name = equals == std::string::npos
                                      ? std::string_view(arg).substr(2)
                                      : std::string_view(arg).substr(2, equals - 2);
    const auto found = FindOption(name);
    if (const auto* reason = std::get_if<std::string>(&found)) return *reason;
    const LongOption& option = *std::get<const LongOption*>(found);

    std::optional<std::string> value;
    if (equals != std::string::npos) {
      // The message gives the option's full name even when the player typed only its beginning.
      if (option.value == Value::None) {
        return "option '--" + std::string(option.name) + "' doesn't allow an argument";
      }
      value = arg.substr(equals + 1);
    } else if (option.value == Value::Required) {
      if (i + 1 >= args.size()) {
        return "option '--" + std::string(option.name) + "' requires an argument";
      }
      // A required value is taken whatever it looks like: in "--replay --verify" the second word
      // is the file to replay. The increment keeps the loop from reading it again as an option.
      value = args[++i];
    } else if (option.value == Value::Optional) {
      // "--submit best" takes "best", but in "--submit --dialog" the second word stays for the
      // next round and the default is used. A file whose name starts with a dash has to be written
      // as --submit=-name.
      const bool next_is_value =
          i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-';
      value = next_is_value ? args[++i] : std::string(kDefaultSubmit);
    }
    // Catches "--name=" and an empty argument after a required option. By now each option that
    // takes a value has one, so looking into `value` is sound.
    if (option.value != Value::None && value->empty()) {
      return "option '--" + std::string(option.name) + "' requires an argument";
    }

    if (option.name == "record" || option.name == "board" || option.name == "name") {
      // All three fields have the same type, so one reference picks the target and SetOnce serves
      // them all.
      std::optional<std::string>& field = option.name == "record"  ? line.record
                                          : option.name == "board" ? line.board
                                                                   : line.name;
      if (auto reason = SetOnce(field, option.name, *value)) return *reason;
      continue;
    }
    if (option.name == "dialog") {
      line.dialog = true;
      continue;
    }
    // Help is what remains when none of the names below matches.
    CommandLine::Action action = CommandLine::Action::Help;
    if (option.name == "version") action = CommandLine::Action::Version;
    if (option.name == "replay") action = CommandLine::Action::Replay;
    if (option.name == "timedemo") action = CommandLine::Action::Timedemo;
    if (option.name == "verify") action = CommandLine::Action::Verify;
    if (option.name == "submit") action = CommandLine::Action::Submit;
    if (option.name == "forget") action = CommandLine::Action::Forget;
    // A repeated action passes when it says the same thing: "--replay last --replay last" is
    // accepted, "--replay last --replay best" is not. The value is compared only when there is
    // one, so "--forget --forget" passes too.
    if (action_given && (action != line.action || (value && *value != line.replay))) {
      return "options '--" + std::string(action_name) + "' and '--" + std::string(option.name) +
             "' cannot be given together";
    }
    action_given = true;
    action_name = option.name;
    line.action = action;
    // Whichever action was chosen, its file goes into this one field.
    if (value) line.replay = *value;
  }
  // Checked only here because --record may stand before or after the action it clashes with.
  if (line.record &&
      (line.action == CommandLine::Action::Replay || line.action == CommandLine::Action::Timedemo ||
       line.action == CommandLine::Action::Verify)) {
    return "option '--record' keeps a game being played, not a replay";
  }
  const bool board_action =
      line.action == CommandLine::Action::Submit || line.action == CommandLine::Action::Forget;
  if (line.record && board_action) {
    return "option '--record' keeps a game being played, not a game sent to the board";
  }
  // These three would have no effect without a board action, so the player is told instead of
  // being left to think that they worked.
  if (!board_action) {
    if (line.board) return "option '--board' goes with '--submit' or '--forget'";
    if (line.name) return "option '--name' goes with '--submit' or '--forget'";
    if (line.dialog) return "option '--dialog' goes with '--submit' or '--forget'";
  }
  return line;
}

std::string Usage() {
  // This text repeats what is fixed elsewhere: the option names in kOptions and, for the board,
  // the numbers of BoardStatus from 0 to 7. A change to either has to be made here as well.
  return "Usage: pondix [OPTION]...\n"
         "Hop a frog across a busy road and a river to the apple.\n"
         "\n"
         "Without options the game starts as usual. Every session is recorded as it is\n"
         "played; each finished game is kept as the last game, and as the best game when\n"
         "it beats the one kept (score, then energy left, then time).\n"
         "\n"
         "  --replay FILE     show a recorded game again, frame for frame (Escape ends it)\n"
         "  --timedemo FILE   play a recording as fast as it can be drawn, without sound,\n"
         "                    and print the frame rate and processor time\n"
         "  --verify FILE     check a recording without a window: play it as fast as the\n"
         "                    rules run and say whether it plays as it was recorded\n"
         "  --record FILE     also keep this session in FILE\n"
         "  --submit [FILE]   send a finished game to the board (the best game when no\n"
         "                    FILE is given) and print its rank and the address of its page\n"
         "  --forget          take your name and all your games off the board\n"
         "  --board URL       the board to send to (else the address in board.cfg)\n"
         "  --name NAME       your name on the board (asked once; kept for later sends)\n"
         "  --dialog          ask for a missing name and show the answer in dialog boxes\n"
         "  --help            show this help and exit\n"
         "  --version         show the version and exit\n"
         "\n"
         "FILE may also be one of these names:\n"
         "  last      the last game played to its end or left with Escape\n"
         "  best      the best game kept\n"
         "  current   the session being played now, or the last one, however it ended\n"
         "  previous  the session before that one (each start moves current there)\n"
         "  demo      the recorded game shipped with Pondix\n"
         "(write ./last for a file of that name in the current folder).\n"
         "\n"
         "When another copy of Pondix runs, this one records its session in a file of\n"
         "its own (current-2 and so on) and says which on standard error.\n"
         "\n"
         "Nothing is sent to the board unless you ask with --submit. A send transmits\n"
         "the recording and your name; your key (made at the first send, kept private\n"
         "beside the kept games) proves the name is yours, and the board keeps only its\n"
         "hash.\n"
         "\n"
         "Exit status: 0 when the game or the replay ends normally, 2 for a bad command\n"
         "line, a replay that cannot be played or one that no longer plays as it was\n"
         "recorded (out of step), 1 when the game cannot start. Sending to the board:\n"
         "0 when the board took it, 1 when the board refused it (its reason is shown),\n"
         "2 when nothing could be sent (no game, no name, no board address), 3 when the\n"
         "board is not running, 4 when it answered too slowly, 5 when the address is not\n"
         "a board, 6 when there is no network, 7 for any other failure to reach it.\n";
}

}  // namespace pondix
