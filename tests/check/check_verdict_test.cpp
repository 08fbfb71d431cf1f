/*
 * Feeds made-up check results straight to JudgeCheck and RefuseUnread, with no game running, and
 * examines the verdict and the JSON it becomes. One table covers acceptance and the refusals
 * out_of_step, stopped and no_game; the other tests cover the frame number, the kept flag and the
 * word given for each replay reader error.
 */
#include "game/check/check_verdict.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using pondix::JudgeCheck;
using replay::GameSummary;

const std::string kEndLine = "replay ended at frame 900: score 60, energy 40";

struct JudgeCase {
  const char* name;
  int exit_code;
  std::string output;
  std::optional<GameSummary> best;
  bool stopped;
  const char* error;  // nullptr: accepted
};

// Which outcome of a check is refused, and as what.
TEST(JudgeCheck, RefusesEveryUnfinishedOrFailedCheckForItsReason) {
  // The game's 800 frames differ from the 900 in kEndLine, so a verdict that mixed up the two
  // numbers would fail the JSON comparison.
  const GameSummary won{60, 40, 800};
  // Exit code 2 outranks the stopped flag: the second row has both and expects out_of_step. Exit
  // code 0 is not enough for acceptance: it still takes an end line and a finished game.
  const std::vector<JudgeCase> cases = {
      {"Accepted", 0, kEndLine + "\n", won, false, nullptr},
      {"OutOfStepEvenWhenStoppedAfter", 2, "", won, true, "out_of_step"},
      {"StoppedBySignal", 1, "", won, true, "stopped"},
      {"GameCouldNotStart", 1, "", std::nullopt, false, "stopped"},
      {"FinishedWithoutEndLine", 0, "", won, false, "stopped"},
      {"NoGameEnded", 0, kEndLine + "\n", std::nullopt, false, "no_game"},
  };
  for (const JudgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const pondix::CheckVerdict verdict =
        JudgeCheck(c.exit_code, c.output, c.best, 123, c.stopped, false);
    const nlohmann::ordered_json json = verdict.ToJson("1.0.0");
    if (c.error == nullptr) {
      EXPECT_FALSE(verdict.refusal.has_value());
      // The board's contract, in its order.
      EXPECT_EQ(json,
                nlohmann::ordered_json::parse(
                    R"({"version":"1.0.0","end_line":"replay ended at frame 900: score 60, )"
                    R"(energy 40","best":{"score":60,"energy":40,"frames":800},"kept":false})"));
    } else {
      EXPECT_EQ(json.value("error", ""), c.error);
      // Together with the two non-empty lookups, a size of 2 proves that a refusal holds error and
      // message and nothing else, so no end line or best game goes with it.
      EXPECT_EQ(json.size(), 2u) << json.dump();
      const std::string message = json.value("message", "");
      ASSERT_FALSE(message.empty());
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(message.front()))) << message;
      EXPECT_EQ(message.back(), '.') << message;
    }
  }
}

TEST(JudgeCheck, OutOfStepNamesTheFrameAndAKeptGameSaysSo) {
  const auto out = JudgeCheck(2, "", std::nullopt, 4321, false, true);
  EXPECT_NE(out.message.find("frame 4321"), std::string::npos) << out.message;
  // Output after the first line break must not reach the verdict: "more" is dropped and end_line
  // equals kEndLine without its newline.
  const auto kept = JudgeCheck(0, kEndLine + "\nmore\n", GameSummary{10, 90, 50}, 0, false, true);
  EXPECT_EQ(kept.end_line, kEndLine);
  EXPECT_TRUE(kept.ToJson("1.0.0")["kept"].get<bool>());
}

TEST(RefuseUnread, EachReaderErrorHasItsWord) {
  using Kind = replay::ReplayError::Kind;
  struct Case {
    Kind kind;
    const char* why;
    const char* error;
    const char* said;  // a part of the message
  };
  // NotReplay and Damaged share the word "damaged". The expected parts also pin how the reader's
  // text is turned into a sentence: "this file" becomes "This file", and a full stop is added
  // after "record".
  for (const Case& c : std::vector<Case>{
           {Kind::Unreadable, "No such file or directory", "unreadable", "No such file"},
           {Kind::NotReplay, "this file is not a Pondix replay", "damaged", "This file is not"},
           {Kind::Damaged, "this replay is damaged: cut off inside a record", "damaged",
            "cut off inside a record."},
           {Kind::OtherVersion, replay::kOtherVersionMessage, "version", "version 2.0.0"}}) {
    SCOPED_TRACE(c.why);
    const auto verdict = pondix::RefuseUnread(replay::ReplayError(c.kind, c.why), "2.0.0");
    EXPECT_EQ(verdict.ToJson("2.0.0").value("error", ""), c.error);
    EXPECT_NE(verdict.message.find(c.said), std::string::npos) << verdict.message;
  }
}

}  // namespace
