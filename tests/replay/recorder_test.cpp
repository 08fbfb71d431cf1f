#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/replay/replay_reader.h"
#include "platform/replay/session_recorder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SessionRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pondix-recorder-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

// Files hold the session as far as it was flushed, whenever they were added; what is not flushed
// yet is in no file; the end goes to every file.
TEST_F(SessionRecorderTest, FilesHoldTheSessionAsFlushed) {
  replay::SessionRecorder recorder("1.0.0");
  ASSERT_TRUE(recorder.AddFile(dir_ / "current.replay"));
  recorder.Seed(5);
  recorder.Keys(1, 3);
  recorder.Flush();
  const std::string flushed = recorder.Bytes();
  recorder.Check(50, 77);  // not flushed yet
  EXPECT_EQ(ReadAll(dir_ / "current.replay"), flushed);

  ASSERT_TRUE(recorder.AddFile(dir_ / "mine.replay"));  // as --record names it, later
  EXPECT_EQ(ReadAll(dir_ / "mine.replay"), flushed);

  recorder.Answer("zipcart");
  recorder.Finish(60);
  recorder.Keys(70, 0);  // after the end: not recorded
  EXPECT_EQ(ReadAll(dir_ / "current.replay"), recorder.Bytes());
  EXPECT_EQ(ReadAll(dir_ / "mine.replay"), recorder.Bytes());
  const replay::Replay r = replay::ReadReplay(recorder.Bytes(), "1.0.0");
  EXPECT_EQ(r.LastFrame(), 60);
  EXPECT_EQ(r.keys.size(), 1u);
  EXPECT_EQ(r.answers, std::vector<std::string>{"zipcart"});
}

TEST_F(SessionRecorderTest, FileThatCannotBeMadeIsLeft) {
  replay::SessionRecorder recorder("1.0.0");
  EXPECT_FALSE(recorder.AddFile(dir_ / "no-such-folder" / "x.replay"));
  recorder.Seed(1);
  recorder.Flush();  // nothing to write to, nothing goes wrong
  EXPECT_EQ(replay::ReadReplay(recorder.Bytes(), "1.0.0").seeds.size(), 1u);
}

// A kept game is the session so far with its start, summary and end; the session goes on.
TEST_F(SessionRecorderTest, KeptGameClosesACopy) {
  replay::SessionRecorder recorder("1.0.0");
  recorder.Seed(9);
  recorder.GameStart(40);
  recorder.Check(50, 1);
  const replay::Replay kept = replay::ReadReplay(recorder.KeptGame(40, {30, 70, 60}, 100), "1.0.0");
  EXPECT_EQ(kept.WatchFrom(), 40);
  EXPECT_EQ(kept.LastFrame(), 100);
  ASSERT_TRUE(kept.summary);
  EXPECT_EQ(kept.summary->score, 30);
  recorder.Check(150, 2);
  const replay::Replay session = replay::ReadReplay(recorder.Bytes(), "1.0.0");
  EXPECT_FALSE(session.end_frame);
  EXPECT_EQ(session.LastFrame(), 150);
}

}  // namespace
