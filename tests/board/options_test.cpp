/*
 * Runs command lines through ParseOptions, which yields either filled Options or an OptionError
 * with words to show, and then finds the state folder from the environment.
 */
#include "board/options.h"

#include <gtest/gtest.h>

namespace {

TEST(Options, ValuesAreTakenAndBadOnesRefusedWithWords) {
  auto parsed = board::ParseOptions({"--port", "0", "--db", "x.sqlite", "--hide", "3", "--hide",
                                     "4", "--hide-name", "Zoë", "--check-memory", "0"});
  ASSERT_TRUE(std::holds_alternative<board::Options>(parsed));
  const auto& o = std::get<board::Options>(parsed);
  EXPECT_EQ(o.port, 0);
  EXPECT_EQ(o.database, "x.sqlite");
  // A repeated option adds to its list in the order given, instead of replacing the earlier value.
  EXPECT_EQ(o.hide_ids, (std::vector<std::string>{"3", "4"}));
  EXPECT_EQ(o.hide_names, (std::vector<std::string>{"Zoë"}));
  // Zero is a legal value here and for --port, while --sends refuses it below.
  EXPECT_EQ(o.check_memory_mb, 0u);
  EXPECT_TRUE(o.OperatorCommand());

  struct Case {
    std::vector<std::string> args;
    const char* words;
  } bad[] = {
      {{"--port", "65536"}, "bad value for --port"},
      {{"--port", "80x"}, "bad value for --port"},
      {{"--sends", "0"}, "bad value for --sends"},
      {{"--db"}, "--db needs a value"},
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--db", "a", "--postgres", "host=x"}, "give one"},
  };
  for (const Case& c : bad) {
    auto result = board::ParseOptions(c.args);
    ASSERT_TRUE(std::holds_alternative<board::OptionError>(result)) << c.words;
    EXPECT_NE(std::get<board::OptionError>(result).words.find(c.words), std::string::npos)
        << std::get<board::OptionError>(result).words;
  }
}

TEST(Options, StateFolderFollowsSystemdThenXdg) {
  // The variable may list several folders split by colons; the first is used as it stands, while
  // the two fallbacks get pondix-board appended.
  setenv("STATE_DIRECTORY", "/var/lib/pondix-board:/other", 1);
  EXPECT_EQ(board::StateFolder(), "/var/lib/pondix-board");
  unsetenv("STATE_DIRECTORY");
  setenv("XDG_STATE_HOME", "/home/p/.state", 1);
  EXPECT_EQ(board::StateFolder(), "/home/p/.state/pondix-board");
  // Unset so that the lookup falls through to HOME, with .local/state below it.
  unsetenv("XDG_STATE_HOME");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(board::StateFolder(), "/home/p/.local/state/pondix-board");
}

}  // namespace
