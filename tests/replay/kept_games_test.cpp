/*
 * Pins down how finished games are ranked and how the replay names a user gives become files.
 * BetterGame compares two summaries, ReplayFileFor maps a name and two folders to a path, and
 * LoadReplay, which can give a message in place of a replay, is tried where no file exists.
 */
#include "game/shell/kept_games.h"

#include <gtest/gtest.h>

#include "game/shell/run_session.h"

namespace {

TEST(KeptGames, BetterMeansScoreThenEnergyThenShorter) {
  // Fields are score, energy and frames. In the first row 20 points beat 10 although energy and
  // length both favour the kept game; in the last, a shorter game does not make up for lower
  // energy.
  const struct {
    replay::GameSummary candidate;
    replay::GameSummary kept;
    bool better;
  } cases[] = {
      {{20, 10, 9000}, {10, 100, 100}, true},  // the score first
      {{10, 100, 100}, {20, 10, 9000}, false},
      {{30, 50, 5000}, {30, 40, 100}, true},  // then the energy left
      {{30, 40, 100}, {30, 50, 5000}, false},
      {{30, 50, 4000}, {30, 50, 5000}, true},  // then the shorter game
      {{30, 50, 5000}, {30, 50, 4000}, false},
      {{30, 50, 5000}, {30, 50, 5000}, false},  // a tie keeps the kept game
      {{0, -10, 800}, {0, 0, 900}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pondix::BetterGame(c.candidate, c.kept), c.better)
        << c.candidate.score << "/" << c.candidate.energy << "/" << c.candidate.frames << " vs "
        << c.kept.score << "/" << c.kept.energy << "/" << c.kept.frames;
  }
}

TEST(KeptGames, NamesStandForTheKeptFiles) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"last", "/r/last.replay"},
      {"best", "/r/best.replay"},
      {"current", "/r/current.replay"},
      {"previous", "/r/previous.replay"},
      {"demo", "/d/demo.replay"},
      {"/tmp/x.replay", "/tmp/x.replay"},
      {"./last", "./last"},
  };
  for (const auto& c : cases) {
    const auto file = pondix::ReplayFileFor(c.name, "/d", "/r");
    // "./last" is a path, not the kept name; its "./" stays in the expected result.
    if (std::string(c.name).rfind("./", 0) == 0) {
      EXPECT_EQ(file, std::filesystem::current_path() / c.file);
    } else {
      EXPECT_EQ(file, std::filesystem::path(c.file)) << c.name;
    }
  }
}

TEST(KeptGames, MissingKeptGameIsSaidPlainly) {
  const auto loaded = pondix::LoadReplay("best", "/nonexistent-d", "/nonexistent-r");
  // Stops the test here if a replay came back, since std::get would throw.
  ASSERT_TRUE(std::holds_alternative<std::string>(loaded));
  EXPECT_NE(std::get<std::string>(loaded).find("No best game"), std::string::npos);
  const auto missing = pondix::LoadReplay("/nonexistent-r/x.replay", "/d", "/r");
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_EQ(std::get<std::string>(missing), "/nonexistent-r/x.replay: No such file or directory");
}

}  // namespace
