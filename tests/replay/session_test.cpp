// Whole sessions of simulated players, recorded through the recording services and played back
// on the platform doubles: the game must go through the same state at every frame, and a
// recording changed in one key must be caught at its next checksum.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/game_state.h"
#include "game/shell/game_version.h"
#include "game/shell/kept_games.h"
#include "platform/replay/game_keys.h"
#include "platform/replay/replay_encoder.h"
#include "platform/replay/replay_reader.h"
#include "session_rig.h"

namespace {

namespace fs = std::filesystem;
using replay_test::Player;
using replay_test::SessionCase;

class ReplaySession : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pondix-replay-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

const std::vector<std::string> kEveryCode = {"tallmoor", "hushpad", "linkout",  "zipcart",
                                             "nonsense", "",        "QuillRank"};

// What the table as a whole must have seen.
struct Coverage {
  replay_test::Happened happened;
  bool escaped = false, prompted = false;
};

void Note(const replay_test::Run& run, Coverage& seen) {
  const replay_test::Happened h = replay_test::WhatHappened(run);
  seen.happened.squashed |= h.squashed;
  seen.happened.drowned |= h.drowned;
  seen.happened.hedged |= h.hedged;
  seen.happened.stung |= h.stung;
  seen.happened.won |= h.won;
  seen.happened.lost |= h.lost;
  seen.escaped |= run.escapes > 0;
  seen.prompted |= run.prompts > 0;
}

TEST_F(ReplaySession, RecordedSessionsPlayBackFrameForFrame) {
  const SessionCase cases[] = {
      {"restless, every code", Player::Restless, 20260415, 7000, 3, kEveryCode},
      {"restless, other seeds", Player::Restless, 99, 123456789, 3, kEveryCode},
      {"restless, the prompt cancelled", Player::Restless, 4242, 1, 2, {""}},
      {"winner", Player::Winner, 0, 31337, 0, {"quillrank"}},
  };
  Coverage seen;
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path kept = dir_ / c.name;
    fs::create_directories(kept);
    const replay_test::Recording recorded = replay_test::RecordSession(c, kept);
    ASSERT_EQ(recorded.run.exit_code, 0) << "the session did not end by the menu's Quit";
    Note(recorded.run, seen);

    const replay_test::Run played = replay_test::PlayBackSession(recorded.bytes);
    EXPECT_EQ(played.exit_code, 0);
    EXPECT_TRUE(played.dialogs.empty() ||
                std::none_of(played.dialogs.begin(), played.dialogs.end(),
                             [](const auto& d) { return d.kind == "InputBox"; }))
        << "the cheat prompt opened during a replay";
    ASSERT_EQ(played.frames.size(), recorded.run.frames.size());
    for (std::size_t f = 0; f < played.frames.size(); ++f) {
      ASSERT_EQ(played.frames[f], recorded.run.frames[f]) << "frame " << f + 1;
    }
    std::cout << c.name << ": " << recorded.run.frames.size() << " frames, "
              << recorded.bytes.size() << " bytes\n";
  }
  EXPECT_TRUE(seen.happened.squashed);
  EXPECT_TRUE(seen.happened.drowned);
  EXPECT_TRUE(seen.happened.hedged);
  EXPECT_TRUE(seen.happened.stung);
  EXPECT_TRUE(seen.happened.won) << "no session won a game";
  EXPECT_TRUE(seen.happened.lost) << "no session lost a game";
  EXPECT_TRUE(seen.escaped);
  EXPECT_TRUE(seen.prompted);
}

// One key change of a game in play made to hold no key: the hop it started never happens, so the
// playback must stop at the first checksum after that read, with the message, and play no further.
TEST_F(ReplaySession, AlteredKeyIsOutOfStepAtTheNextChecksum) {
  const SessionCase c{"restless", Player::Restless, 777, 5150, 1, {"zipcart"}};
  const replay_test::Recording recorded = replay_test::RecordSession(c, dir_);
  ASSERT_EQ(recorded.run.exit_code, 0);
  replay::Replay replay = replay::ReadReplay(recorded.bytes, pondix::GameVersion());

  // A hop forward some way into the first game.
  const std::uint16_t up = static_cast<std::uint16_t>(
      1u << (std::find(replay::kGameKeys.begin(), replay::kGameKeys.end(), platform::scan::kUp) -
             replay::kGameKeys.begin()));
  const auto& frames = recorded.run.frames;
  const auto frame_of_read = [&](std::int64_t read) {
    // The read happens in the frame before the first one that begins after it.
    std::size_t f = 0;
    while (f < frames.size() && frames[f].key_reads < read) ++f;
    return static_cast<std::int64_t>(f);  // frame number (from 1) of the read's frame
  };
  std::size_t altered = replay.keys.size();
  for (std::size_t i = 0; i < replay.keys.size(); ++i) {
    const std::int64_t frame = frame_of_read(replay.keys[i].read);
    if (replay.keys[i].held == up && frame > replay.WatchFrom() + 200 &&
        frames[static_cast<std::size_t>(frame) - 1].mode == pondix::kModePlaying) {
      altered = i;
      break;
    }
  }
  ASSERT_LT(altered, replay.keys.size()) << "the session never hopped forward in play";
  const std::int64_t read_frame = frame_of_read(replay.keys[altered].read);
  std::int64_t next_check = 0;
  for (const replay::Checksum& check : replay.checksums) {
    if (check.frame > read_frame) {
      next_check = check.frame;
      break;
    }
  }
  ASSERT_GT(next_check, 0);

  // The same file with that one change holding nothing.
  std::string bytes;
  replay::AppendHeader(bytes, pondix::GameVersion());
  replay::Encoder encoder;
  for (std::uint32_t seed : replay.seeds) encoder.Seed(bytes, seed);
  for (std::size_t i = 0; i < replay.keys.size(); ++i) {
    encoder.Keys(bytes, replay.keys[i].read, i == altered ? 0 : replay.keys[i].held);
  }
  for (const std::string& answer : replay.answers) encoder.Answer(bytes, answer);
  for (const replay::Checksum& check : replay.checksums)
    encoder.Check(bytes, check.frame, check.value);
  for (std::int64_t start : replay.game_starts) encoder.GameStart(bytes, start);
  replay::AppendEnd(bytes, replay.LastFrame());

  const replay_test::Run played = replay_test::PlayBackSession(bytes);
  EXPECT_EQ(played.exit_code, 2);
  EXPECT_EQ(static_cast<std::int64_t>(played.frames.size()), next_check)
      << "the playback went on past the first checksum after the change";
  const std::string message = "this replay is out of step at frame " + std::to_string(next_check);
  EXPECT_TRUE(std::any_of(played.dialogs.begin(), played.dialogs.end(),
                          [&](const auto& d) { return d.text == message; }))
      << "no message box saying: " << message;
}

// A finished game is kept as the last game, and as the best only when it beats the kept one.
TEST_F(ReplaySession, FinishedGamesAreKept) {
  const SessionCase c{"restless", Player::Restless, 20260415, 99, 2, {"zipcart"}};
  const replay_test::Recording recorded = replay_test::RecordSession(c, dir_);
  ASSERT_EQ(recorded.run.exit_code, 0);
  const replay::Replay last =
      replay::ReadReplayFile(dir_ / pondix::kLastReplay, pondix::GameVersion());
  const replay::Replay best =
      replay::ReadReplayFile(dir_ / pondix::kBestReplay, pondix::GameVersion());
  ASSERT_TRUE(last.summary && best.summary);
  EXPECT_FALSE(pondix::BetterGame(*last.summary, *best.summary))
      << "the last game beats the best one kept";

  // Every game of the session ended in the menu; the best is the best of them.
  const auto& frames = recorded.run.frames;
  replay::GameSummary top{-1, 0, 0};
  std::int64_t start = 0;
  for (std::size_t i = 1; i < frames.size(); ++i) {
    const auto frame = static_cast<std::int64_t>(i) + 1;
    if (frames[i].mode == pondix::kModePlaying && frames[i - 1].mode == pondix::kModeMenu) {
      start = frame;
    }
    if (frames[i].mode == pondix::kModeMenu && frames[i - 1].mode == pondix::kModePlaying) {
      const replay::GameSummary game{frames[i].score, frames[i].energy, frame - start};
      if (top.score < 0 || pondix::BetterGame(game, top)) top = game;
    }
  }
  EXPECT_EQ(best.summary->score, top.score);
  EXPECT_EQ(best.summary->energy, top.energy);
  EXPECT_EQ(best.summary->frames, top.frames);

  // The kept best game plays back to its end.
  const std::string bytes = [&] {
    std::ifstream in(dir_ / pondix::kBestReplay, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  const replay_test::Run played = replay_test::PlayBackSession(bytes);
  EXPECT_EQ(played.exit_code, 0);
  EXPECT_EQ(static_cast<std::int64_t>(played.frames.size()), best.LastFrame());
}

}  // namespace
