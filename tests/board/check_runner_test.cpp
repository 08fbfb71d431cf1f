/*
 * Runs board::RunCheck with a shell script as the check program and looks at which outcome comes
 * back: accepted, refused or failed. The text of the recording chooses what the script does, so a
 * test sends a line or two and reads the result through std::get_if, which gives null for another
 * outcome. The TempFolder has to outlive the run, because it holds both the script and the folder
 * made for the recording.
 */
#include "board/check_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fake_check.h"

namespace {

using board::CheckAccepted;
using board::CheckFailed;
using board::CheckRefused;
using board_test::FakeCheck;
using board_test::Recording;
using board_test::TempFolder;

TEST(CheckRunner, AcceptedGameGivesTheCheckedResult) {
  TempFolder t;
  auto outcome = board::RunCheck(FakeCheck(t.path()), Recording(60, 40, 24499));
  auto* accepted = std::get_if<CheckAccepted>(&outcome);
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->result.season, "1.0.0");
  EXPECT_EQ(accepted->result.score, 60);
  EXPECT_EQ(accepted->result.energy, 40);
  EXPECT_EQ(accepted->result.frames, 24499);
  EXPECT_EQ(accepted->end_line, "replay ended at frame 24499: score 60, energy 40");
}

TEST(CheckRunner, RefusalsKeepTheCheckReasonAndWords) {
  TempFolder t;
  for (std::string reason : {"damaged", "version", "out_of_step", "no_game"}) {
    auto outcome = board::RunCheck(FakeCheck(t.path()), "refuse " + reason + "\n");
    auto* refused = std::get_if<CheckRefused>(&outcome);
    ASSERT_NE(refused, nullptr) << reason;
    EXPECT_EQ(refused->reason, reason);
    EXPECT_EQ(refused->message, "Refused: " + reason + ".");
  }
}

TEST(CheckRunner, RecordingLiesInAPrivateFolderRemovedAfterwards) {
  TempFolder t;
  auto outcome = board::RunCheck(FakeCheck(t.path()), "where\n");
  auto* accepted = std::get_if<CheckAccepted>(&outcome);
  ASSERT_NE(accepted, nullptr);
  // "<path> <file mode> <folder mode>"
  std::istringstream words(accepted->end_line);
  std::string path, file_mode, folder_mode;
  words >> path >> file_mode >> folder_mode;
  EXPECT_EQ(file_mode, "600");
  EXPECT_EQ(folder_mode, "700");
  // Two levels up from the recording is the folder given as program.temp, so the runner puts one
  // folder of its own in between.
  EXPECT_EQ(std::filesystem::path(path).parent_path().parent_path(), t.path());
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()));
}

TEST(CheckRunner, ChildRunsUnderTheLimitsItIsGiven) {
  TempFolder t;
  board::CheckProgram program = FakeCheck(t.path());
  // 256 MiB, which the script reads back as 262144 KiB.
  program.limits.memory_bytes = 256ull << 20;
  program.limits.processor_time = std::chrono::seconds(3);
  auto outcome = board::RunCheck(program, "limits\n");
  auto* accepted = std::get_if<CheckAccepted>(&outcome);
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->result.score, 256 * 1024);  // ulimit -v, in KiB
  EXPECT_EQ(accepted->result.energy, 3);          // ulimit -t, in seconds
}

TEST(CheckRunner, RunawayChecksAreStoppedAndRefusedForTheirLimits) {
  TempFolder t;
  struct Case {
    const char* recording;
    const char* what;
  } cases[] = {{"spin\n", "processor time"}, {"sleep 30\n", "wall-clock time"}};
  for (const Case& c : cases) {
    board::CheckProgram program = FakeCheck(t.path());
    // Spinning uses up its one second of processor time before the two seconds of wall time pass.
    // Sleeping uses almost no processor time, so there it is the wall clock that runs out.
    program.limits.processor_time = std::chrono::seconds(1);
    program.limits.wall_time = std::chrono::seconds(2);
    auto started = std::chrono::steady_clock::now();
    auto outcome = board::RunCheck(program, c.recording);
    auto took = std::chrono::steady_clock::now() - started;
    auto* refused = std::get_if<CheckRefused>(&outcome);
    ASSERT_NE(refused, nullptr) << c.what;
    EXPECT_EQ(refused->reason, "limits") << c.what;
    // Far less than the 30 seconds the script would sleep, so the child must have been stopped and
    // not waited for.
    EXPECT_LT(took, std::chrono::seconds(10)) << c.what;
  }
}

TEST(CheckRunner, AnswersTheBoardCannotReadAreTheBoardsFailure) {
  TempFolder t;
  auto garbage = board::RunCheck(FakeCheck(t.path()), "garbage\n");
  EXPECT_NE(std::get_if<CheckFailed>(&garbage), nullptr);

  board::CheckProgram missing = FakeCheck(t.path());
  // Nothing exists at this path, so the check cannot even start; that must not be blamed on the
  // recording.
  missing.path = t.path() / "no-such-check";
  auto absent = board::RunCheck(missing, Recording(1, 1, 1));
  EXPECT_NE(std::get_if<CheckFailed>(&absent), nullptr);

  struct Case {
    // The last case is an unsuccessful exit whose answer has a message but no error reason, which
    // is not enough for a refusal.
    bool exited_zero;
    const char* output;
  } unreadable[] = {
      {true, "{\"version\":\"1.0.0\",\"best\":{\"score\":1,\"energy\":2}}"},  // no frames
      {true, "[1,2]"},
      {false, "{\"message\":\"no reason\"}"},
  };
  for (const Case& c : unreadable) {
    board::CheckOutcome outcome = board::ReadCheckAnswer(c.exited_zero, c.output);
    EXPECT_TRUE(std::holds_alternative<CheckFailed>(outcome)) << c.output;
  }
}

TEST(CheckRunner, VersionNamesTheSeason) {
  TempFolder t;
  EXPECT_EQ(board::CheckVersion(FakeCheck(t.path(), "1.2.3")), "1.2.3");
  board::CheckProgram missing = FakeCheck(t.path());
  // This program prints nothing and exits with 1, so there is no version to read.
  missing.path = "/bin/false";
  EXPECT_THROW(board::CheckVersion(missing), std::runtime_error);
}

}  // namespace
