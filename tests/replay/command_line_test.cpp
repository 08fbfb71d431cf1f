/*
 * Checks how ParseCommandLine turns a list of arguments into either a CommandLine or a string that
 * says why it was refused. The result is a variant, so each test first asserts which of the two it
 * holds and only then reads it. One test covers accepted lines, one refused lines, and the last
 * the submit and forget actions with the options that belong to them.
 */
#include "game/shell/command_line.h"

#include <gtest/gtest.h>

namespace {

using pondix::CommandLine;
using Action = pondix::CommandLine::Action;

// A long option may be cut short as long as it stays unique: --t can only be --timedemo, and
// --vers and --veri tell --version from --verify. A value follows as the next argument or after
// the first equals sign, so --record=a=b records to a=b. Repeating an action is accepted when it
// asks for the same thing again.
TEST(CommandLine, Accepted) {
  const struct {
    std::vector<std::string> args;
    Action action;
    std::string replay;
    // An optional, so no recording differs from any given name; the replay is a plain string,
    // empty when the action takes none.
    std::optional<std::string> record;
  } cases[] = {
      {{}, Action::Play, "", std::nullopt},
      {{"--help"}, Action::Help, "", std::nullopt},
      {{"--he"}, Action::Help, "", std::nullopt},
      {{"--version"}, Action::Version, "", std::nullopt},
      {{"--vers"}, Action::Version, "", std::nullopt},
      {{"--verify", "golden.replay"}, Action::Verify, "golden.replay", std::nullopt},
      {{"--veri=previous"}, Action::Verify, "previous", std::nullopt},
      {{"--replay", "last"}, Action::Replay, "last", std::nullopt},
      {{"--replay=best"}, Action::Replay, "best", std::nullopt},
      {{"--rep", "a file"}, Action::Replay, "a file", std::nullopt},
      {{"--replay", "--help"}, Action::Replay, "--help", std::nullopt},  // a value, not an option
      {{"--timedemo", "demo"}, Action::Timedemo, "demo", std::nullopt},
      {{"--t=x.replay"}, Action::Timedemo, "x.replay", std::nullopt},
      {{"--record", "mine.replay"}, Action::Play, "", "mine.replay"},
      {{"--record=a=b"}, Action::Play, "", "a=b"},
      {{"--replay", "x", "--replay", "x"}, Action::Replay, "x", std::nullopt},
      {{"--help", "--help"}, Action::Help, "", std::nullopt},
      {{"--"}, Action::Play, "", std::nullopt},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const auto parsed = pondix::ParseCommandLine(c.args);
    // The message is built only when the assertion fails, so reading the string alternative here
    // cannot throw on an accepted line.
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<std::string>(parsed);
    const CommandLine& line = std::get<CommandLine>(parsed);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.replay, c.replay);
    EXPECT_EQ(line.record, c.record);
  }
}

// An empty value, as in --replay=, counts as missing. --re fits both --replay and --record, and
// --ve both --verify and --version, so neither is guessed. Two actions clash even when they are
// the same option with different values, and --record goes only with a game being played.
TEST(CommandLine, Refused) {
  const struct {
    std::vector<std::string> args;
    // Only the beginning of the reason, so the rest of a message can be reworded without breaking
    // the table.
    const char* reason;
  } cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"-x"}, "unrecognized option '-x'"},
      {{"game.replay"}, "unexpected argument 'game.replay'"},
      {{"--", "game.replay"}, "unexpected argument 'game.replay'"},
      {{"--re", "x"}, "option '--re' is ambiguous"},
      {{"--ve"}, "option '--ve' is ambiguous"},
      {{"--verify", "x", "--record", "y"}, "option '--record' keeps a game being played"},
      {{"--replay"}, "option '--replay' requires an argument"},
      {{"--replay="}, "option '--replay' requires an argument"},
      {{"--help=yes"}, "option '--help' doesn't allow an argument"},
      {{"--replay", "a", "--timedemo", "b"}, "options '--replay' and '--timedemo' cannot"},
      {{"--replay", "a", "--replay", "b"}, "options '--replay' and '--replay' cannot"},
      {{"--record", "a", "--record", "b"}, "option '--record' given twice"},
      {{"--replay", "a", "--record", "b"}, "option '--record' keeps a game being played"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const auto parsed = pondix::ParseCommandLine(c.args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    // rfind with position 0 looks for a match at the very start only, which makes it a prefix
    // test.
    EXPECT_EQ(std::get<std::string>(parsed).rfind(c.reason, 0), 0u)
        << std::get<std::string>(parsed);
  }
}

// The value of --submit may be left out, and then the replay is "best". Unlike --replay, which
// takes --help as its value, --submit does not swallow a following option: in --submit --name Ann
// the replay stays "best" and the name is Ann.
TEST(CommandLine, BoardOptions) {
  const struct {
    std::vector<std::string> args;
    Action action;
    std::string replay;
    std::optional<std::string> board;
    std::optional<std::string> name;
    bool dialog;
  } cases[] = {
      {{"--submit"}, Action::Submit, "best", std::nullopt, std::nullopt, false},
      {{"--submit", "last"}, Action::Submit, "last", std::nullopt, std::nullopt, false},
      {{"--submit=mine.replay"}, Action::Submit, "mine.replay", std::nullopt, std::nullopt, false},
      {{"--submit", "--name", "Ann"}, Action::Submit, "best", std::nullopt, "Ann", false},
      {{"--sub", "last", "--board", "http://b/", "--name=Zoë"},
       Action::Submit,
       "last",
       "http://b/",
       "Zoë",
       false},
      {{"--submit", "best", "--dialog"}, Action::Submit, "best", std::nullopt, std::nullopt, true},
      {{"--forget"}, Action::Forget, "", std::nullopt, std::nullopt, false},
      {{"--forget", "--board=http://b/"}, Action::Forget, "", "http://b/", std::nullopt, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const auto parsed = pondix::ParseCommandLine(c.args);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<std::string>(parsed);
    const CommandLine& line = std::get<CommandLine>(parsed);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.replay, c.replay);
    EXPECT_EQ(line.board, c.board);
    EXPECT_EQ(line.name, c.name);
    EXPECT_EQ(line.dialog, c.dialog);
  }

  // --board needs --submit or --forget beside it, and --name and --dialog are refused without a
  // fitting action. --submit takes one word at most, so in --submit last extra the second word is
  // left over and refused.
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } refused[] = {
      {{"--board", "http://b/"}, "option '--board' goes with '--submit' or '--forget'"},
      {{"--replay", "last", "--name", "Ann"}, "option '--name' goes with"},
      {{"--dialog"}, "option '--dialog' goes with"},
      {{"--submit", "--record", "x"}, "option '--record' keeps a game being played"},
      {{"--submit", "last", "--forget"}, "options '--submit' and '--forget' cannot"},
      {{"--submit", "a", "--submit", "b"}, "options '--submit' and '--submit' cannot"},
      {{"--submit", "--name", "a", "--name", "b"}, "option '--name' given twice"},
      {{"--submit", "--name="}, "option '--name' requires an argument"},
      {{"--forget=Ann"}, "option '--forget' doesn't allow an argument"},
      {{"--submit", "last", "extra"}, "unexpected argument 'extra'"},
  };
  for (const auto& c : refused) {
    const auto parsed = pondix::ParseCommandLine(c.args);
    // There is no trace of the arguments in this loop, so the expected reason is what identifies
    // the failing case.
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << c.reason;
    EXPECT_EQ(std::get<std::string>(parsed).rfind(c.reason, 0), 0u)
        << std::get<std::string>(parsed);
  }
}

}  // namespace
