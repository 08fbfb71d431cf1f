// Whole sessions of simulated players, recorded through the recording services and played back
// on the platform doubles: the game must go through the same state at every frame, and a
// recording changed in one key must be caught at its next checksum.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/game_state.h"
#include "game/shell/game_version.h"
#include "game/shell/kept_games.h"
#include "game/shell/run_session.h"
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

// The file of `r`, written again record kind by record kind (the order of a file's records of
// different kinds does not matter to a playback).
std::string Encode(const replay::Replay& r) {
  std::string bytes;
  replay::AppendHeader(bytes, pondix::GameVersion());
  replay::Encoder encoder;
  for (std::uint32_t seed : r.seeds) encoder.Seed(bytes, seed);
  for (const replay::KeyChange& change : r.keys) encoder.Keys(bytes, change.read, change.held);
  for (const std::string& answer : r.answers) encoder.Answer(bytes, answer);
  for (const replay::Checksum& check : r.checksums) encoder.Check(bytes, check.frame, check.value);
  for (std::int64_t start : r.game_starts) encoder.GameStart(bytes, start);
  if (r.watch_from) replay::AppendWatchFrom(bytes, *r.watch_from);
  if (r.summary) replay::AppendSummary(bytes, *r.summary);
  replay::AppendEnd(bytes, r.LastFrame());
  return bytes;
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The best of the games a run played, told from its frames (score -1: none).
replay::GameSummary BestGame(const replay_test::Run& run) {
  const auto& frames = run.frames;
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
  return top;
}

const std::vector<std::string> kEveryCode = {"tallmoor", "hushpad", "linkout",   "zipcart",
                                             "nonsense", "",        "QuillRank", "my secret 1234"};
const std::vector<std::string> kKeptAnswers = {"quillrank", "tallmoor", "hushpad",
                                               "linkout",   "zipcart",  ""};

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
    // Only what the game acts on is kept of the answers: a code in lower case, or nothing.
    for (const std::string& answer :
         replay::ReadReplay(recorded.bytes, pondix::GameVersion()).answers) {
      EXPECT_NE(std::find(kKeptAnswers.begin(), kKeptAnswers.end(), answer), kKeptAnswers.end())
          << "an answer kept as typed: '" << answer << "'";
    }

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
  replay.keys[altered].held = 0;
  const replay_test::Run played = replay_test::PlayBackSession(Encode(replay));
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
  const replay::GameSummary top = BestGame(recorded.run);
  EXPECT_EQ(best.summary->score, top.score);
  EXPECT_EQ(best.summary->energy, top.energy);
  EXPECT_EQ(best.summary->frames, top.frames);

  // The kept best game plays back to its end.
  const std::string bytes = ReadAll(dir_ / pondix::kBestReplay);
  const replay_test::Run played = replay_test::PlayBackSession(bytes);
  EXPECT_EQ(played.exit_code, 0);
  EXPECT_EQ(static_cast<std::int64_t>(played.frames.size()), best.LastFrame());
}

// A playback that leaves its recording anywhere ends with status 2 and says where: at the check
// of the last frame, at the end of a kept game whose summary differs, and when the game quits by
// itself before the recording's last frame. The same recordings, unchanged, play to their end.
TEST_F(ReplaySession, EveryWayOutOfStepEndsWithStatusTwo) {
  const SessionCase c{"restless", Player::Restless, 4242, 808, 1, {"zipcart", ""}};
  const replay_test::Recording recorded = replay_test::RecordSession(c, dir_);
  ASSERT_EQ(recorded.run.exit_code, 0);
  const replay::Replay session = replay::ReadReplay(recorded.bytes, pondix::GameVersion());
  const replay::Replay kept =
      replay::ReadReplayFile(dir_ / pondix::kLastReplay, pondix::GameVersion());
  ASSERT_TRUE(kept.summary);
  const std::int64_t quit = session.LastFrame();  // the frame of the menu's Quit
  ASSERT_EQ(session.checksums.back().frame, quit) << "no check of the last frame";

  replay::Replay last_check_wrong = session;
  last_check_wrong.checksums.back().value ^= 1;
  replay::Replay score_wrong = kept;
  score_wrong.summary->score += 10;
  replay::Replay length_wrong = kept;
  length_wrong.summary->frames -= 1;
  // The recording said the session went on after the Quit.
  replay::Replay goes_on = session;
  goes_on.checksums.push_back({quit + replay::kCheckFrames, 0});
  goes_on.end_frame = quit + replay::kCheckFrames;

  const struct {
    const char* name;
    std::string bytes;
    int status;
    std::int64_t frame;  // the frame it ends at
  } cases[] = {
      {"the session as recorded", recorded.bytes, 0, quit},
      {"the kept game as recorded", Encode(kept), 0, kept.LastFrame()},
      {"the last frame's check differs", Encode(last_check_wrong), 2, quit},
      {"the kept game's score differs", Encode(score_wrong), 2, kept.LastFrame()},
      {"the kept game's length differs", Encode(length_wrong), 2, kept.LastFrame()},
      {"the game quits before the recording ends", Encode(goes_on), 2, quit},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    const replay_test::Run played = replay_test::PlayBackSession(t.bytes);
    EXPECT_EQ(played.exit_code, t.status);
    EXPECT_EQ(static_cast<std::int64_t>(played.frames.size()), t.frame);
    const bool said = std::any_of(played.dialogs.begin(), played.dialogs.end(), [&](const auto& d) {
      return d.text == pondix::OutOfStepMessage(t.frame);
    });
    EXPECT_EQ(said, t.status == 2);
  }
}

// Checking a recording without a display gives the end a replay gives, and status 2 for one out
// of step.
TEST_F(ReplaySession, VerifyChecksARecordingWithoutADisplay) {
  const SessionCase c{"restless", Player::Restless, 31, 4040, 1, {"zipcart"}, true};
  const replay_test::Recording recorded = replay_test::RecordSession(c, dir_);
  ASSERT_EQ(recorded.run.exit_code, 0);
  replay::Replay kept = replay::ReadReplayFile(dir_ / pondix::kLastReplay, pondix::GameVersion());
  ASSERT_TRUE(kept.summary);
  {
    std::ostringstream out;
    EXPECT_EQ(pondix::Verify(kept, PONDIX_BIN_DIR, PONDIX_MESH_READER, out), 0);
    EXPECT_EQ(out.str(), "replay ended at frame " + std::to_string(kept.LastFrame()) + ": score " +
                             std::to_string(kept.summary->score) + ", energy " +
                             std::to_string(kept.summary->energy) + "\n");
  }
  kept.summary->energy -= 10;
  std::ostringstream out;
  EXPECT_EQ(pondix::Verify(kept, PONDIX_BIN_DIR, PONDIX_MESH_READER, out), 2);
  EXPECT_EQ(out.str(), "");
}

// Two copies of the game recording at once, in one replays folder: each records a file of its
// own that plays back whole, and the kept games are whole, the best the best of both.
TEST_F(ReplaySession, TwoCopiesAtOnceKeepTheirOwnFiles) {
  const SessionCase copies[] = {
      {"copy one", Player::Restless, 11, 500, 1, {"zipcart"}},
      {"copy two", Player::Restless, 22, 900, 1, {"tallmoor"}},
  };
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  for (int i = 0; i < 2; ++i) {
    children[i] = fork();
    ASSERT_GE(children[i], 0);
    if (children[i] == 0) {
      close(go[1]);
      char start;
      // Both start recording together, when the pipe closes.
      [[maybe_unused]] const ssize_t ignored = read(go[0], &start, 1);
      const replay_test::Recording r = replay_test::RecordSession(copies[i], dir_);
      std::ofstream(dir_ / ("file-" + std::to_string(i))) << r.file.filename().string();
      std::ofstream(dir_ / ("bytes-" + std::to_string(i)), std::ios::binary) << r.bytes;
      const replay::GameSummary top = BestGame(r.run);
      std::ofstream(dir_ / ("best-" + std::to_string(i)))
          << top.score << " " << top.energy << " " << top.frames;
      _exit(r.run.exit_code);
    }
  }
  close(go[0]);
  close(go[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<std::string> files;
  for (int i = 0; i < 2; ++i) {
    const std::string file = ReadAll(dir_ / ("file-" + std::to_string(i)));
    files.push_back(file);
    // What the copy recorded is what its file holds, and it plays back to its end.
    const std::string bytes = ReadAll(dir_ / file);
    EXPECT_EQ(bytes, ReadAll(dir_ / ("bytes-" + std::to_string(i)))) << file;
    const replay_test::Run played = replay_test::PlayBackSession(bytes);
    EXPECT_EQ(played.exit_code, 0) << file;
    EXPECT_EQ(static_cast<std::int64_t>(played.frames.size()),
              replay::ReadReplay(bytes, pondix::GameVersion()).LastFrame());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"current-2.replay", "current.replay"}));
  for (const char* kept : {pondix::kLastReplay, pondix::kBestReplay}) {
    SCOPED_TRACE(kept);
    EXPECT_EQ(replay_test::PlayBackSession(ReadAll(dir_ / kept)).exit_code, 0);
  }
  // The best kept is the best game of both copies.
  replay::GameSummary top{-1, 0, 0};
  for (int i = 0; i < 2; ++i) {
    replay::GameSummary own;
    std::ifstream(dir_ / ("best-" + std::to_string(i))) >> own.score >> own.energy >> own.frames;
    ASSERT_GE(own.score, 0) << "copy " << i + 1 << " finished no game";
    if (top.score < 0 || pondix::BetterGame(own, top)) top = own;
  }
  const replay::Replay best =
      replay::ReadReplayFile(dir_ / pondix::kBestReplay, pondix::GameVersion());
  ASSERT_TRUE(best.summary);
  EXPECT_EQ(best.summary->score, top.score);
  EXPECT_EQ(best.summary->energy, top.energy);
  EXPECT_EQ(best.summary->frames, top.frames);
}

}  // namespace
