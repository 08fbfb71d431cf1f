#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <thread>

#include "platform/replay/kept_game_writer.h"
#include "platform/replay/replay_reader.h"
#include "platform/replay/session_recorder.h"
#include "platform/replay/session_slot.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files of this process may grow to `bytes` only while it lives, as on a disk that is full there;
// a write past that fails (EFBIG) instead of ending the process.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &before_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &before_);
    signal(SIGXFSZ, old_handler_);
    // A message that met the limit must not silence standard error for the tests after.
    std::cerr.clear();
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit before_{};
  sighandler_t old_handler_ = SIG_DFL;
};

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
  recorder.Finish(60, 0xabc);
  recorder.Keys(70, 0);  // after the end: not recorded
  EXPECT_EQ(ReadAll(dir_ / "current.replay"), recorder.Bytes());
  EXPECT_EQ(ReadAll(dir_ / "mine.replay"), recorder.Bytes());
  const replay::Replay r = replay::ReadReplay(recorder.Bytes(), "1.0.0");
  EXPECT_EQ(r.LastFrame(), 60);
  EXPECT_EQ(r.checksums.back().frame, 60) << "no check of the last frame";
  EXPECT_EQ(r.checksums.back().value, 0xabcu);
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
  const replay::Replay kept =
      replay::ReadReplay(recorder.KeptGame(40, {30, 70, 60}, 100, 0x77), "1.0.0");
  EXPECT_EQ(kept.WatchFrom(), 40);
  EXPECT_EQ(kept.LastFrame(), 100);
  EXPECT_EQ(kept.checksums.back().frame, 100);
  EXPECT_EQ(kept.checksums.back().value, 0x77u);
  ASSERT_TRUE(kept.summary);
  EXPECT_EQ(kept.summary->score, 30);
  recorder.Check(100, 2);
  recorder.Check(150, 3);
  const replay::Replay session = replay::ReadReplay(recorder.Bytes(), "1.0.0");
  EXPECT_FALSE(session.end_frame);
  EXPECT_EQ(session.LastFrame(), 150);
}

// A session longer than a replay may be ends at its last check before the cap: its file still
// reads, and games after that are not kept.
TEST_F(SessionRecorderTest, SessionAtTheCapEndsAtItsLastCheck) {
  replay::SessionRecorder recorder("1.0.0");
  ASSERT_TRUE(recorder.AddFile(dir_ / "current.replay"));
  std::int64_t frame = 0;
  std::int64_t read = 0;
  while (!recorder.Full()) {
    for (int i = 0; i < 20; ++i) {
      ++read;
      recorder.Keys(read, static_cast<std::uint16_t>(read & 0x7ff));
    }
    frame += replay::kCheckFrames;
    recorder.Check(frame, static_cast<std::uint32_t>(frame));
    if (frame % (1000 * replay::kCheckFrames) == 0) recorder.Flush();
  }
  recorder.Finish(frame + 1, 0);
  const std::string file = ReadAll(dir_ / "current.replay");
  EXPECT_LE(file.size(), replay::kMaxFileBytes);
  const replay::Replay r = replay::ReadReplay(file, "1.0.0");
  EXPECT_FALSE(r.end_frame);
  EXPECT_LT(r.LastFrame(), frame);
  EXPECT_EQ(r.checksums.back().frame, r.LastFrame());
}

// Each running copy takes a session file no other holds; what the taken file held moves to its
// previous file first.
TEST_F(SessionRecorderTest, EachCopyTakesItsOwnSessionFile) {
  std::ofstream(dir_ / "current.replay") << "the session before";
  {
    const replay::SessionSlot first(dir_);
    ASSERT_TRUE(first.File());
    EXPECT_EQ(*first.File(), dir_ / "current.replay");
    EXPECT_EQ(ReadAll(dir_ / "previous.replay"), "the session before");
    std::ofstream(dir_ / "current.replay") << "this session";
    const replay::SessionSlot second(dir_);
    ASSERT_TRUE(second.File());
    EXPECT_EQ(*second.File(), dir_ / "current-2.replay");
    EXPECT_EQ(ReadAll(dir_ / "previous.replay"), "the session before") << "moved while in use";
    EXPECT_FALSE(fs::exists(dir_ / "previous-2.replay")) << "an empty session was kept";
  }
  // Both ended: the next start takes current.replay again and keeps what it held.
  const replay::SessionSlot again(dir_);
  ASSERT_TRUE(again.File());
  EXPECT_EQ(*again.File(), dir_ / "current.replay");
  EXPECT_EQ(ReadAll(dir_ / "previous.replay"), "this session");
}

// Kept games are written by a thread of their own: handing one over never waits, not even while
// another copy holds the folder's lock; its failures have words of their own.
TEST_F(SessionRecorderTest, KeptGamesAreWrittenOffTheGamesThread) {
  replay::SessionRecorder recorder("1.0.0");
  recorder.Check(50, 1);
  const replay::GameSummary summary{10, 90, 50};
  const std::string game = recorder.KeptGame(1, summary, 60, 2);
  const int lock = open((dir_ / "kept.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);  // another copy writing its games
  replay::KeptGameWriter writer(dir_, "1.0.0");
  const auto start = std::chrono::steady_clock::now();
  writer.Keep(game, summary);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(dir_ / "last.replay")) << "written through the other copy's lock";
  close(lock);
  writer.Wait();
  EXPECT_EQ(ReadAll(dir_ / "last.replay"), game);
  EXPECT_EQ(ReadAll(dir_ / "best.replay"), game);

  // A last game that cannot be replaced says so in its own words.
  fs::permissions(dir_ / "last.replay", fs::perms::owner_read);
  testing::internal::CaptureStderr();
  writer.Keep(game, summary);
  writer.Wait();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot keep the last game: cannot write kept game '"), std::string::npos)
      << said;
  EXPECT_EQ(said.find("settings"), std::string::npos) << said;
}

// A session that cannot be kept as the previous one stays as it is, and the new session records
// in the next slot, saying so: the previous file read-only, the disk full, the session larger
// than a replay may be.
TEST_F(SessionRecorderTest, ASessionThatCannotBeKeptStays) {
  const std::string before(4000, 'b');
  const struct {
    const char* name;
    bool read_only_previous;
    bool full_disk;
    bool too_large;
  } cases[] = {
      {"read-only previous", true, false, false},
      {"full disk", false, true, false},
      {"too large", false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::ofstream(dir_ / "current.replay") << before;
    if (c.too_large) fs::resize_file(dir_ / "current.replay", replay::kMaxFileBytes + 1);
    const std::string current = ReadAll(dir_ / "current.replay");
    std::ofstream(dir_ / "previous.replay") << "the session before that";
    if (c.read_only_previous) fs::permissions(dir_ / "previous.replay", fs::perms::owner_read);

    testing::internal::CaptureStderr();
    std::optional<replay::SessionSlot> slot;
    {
      std::optional<FullDisk> full;
      if (c.full_disk) full.emplace(1000);
      slot.emplace(dir_);
    }
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(ReadAll(dir_ / "current.replay") == current) << "the session was lost";
    EXPECT_EQ(ReadAll(dir_ / "previous.replay"), "the session before that");
    ASSERT_TRUE(slot->File());
    EXPECT_EQ(*slot->File(), dir_ / "current-2.replay");
    EXPECT_NE(said.find("current.replay\" cannot be kept"), std::string::npos) << said;
    EXPECT_NE(said.find("this session is recorded in \"" + (dir_ / "current-2.replay").string()),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("another copy"), std::string::npos) << said;
    slot.reset();
    fs::permissions(dir_ / "previous.replay", fs::perms::owner_all);
  }
}

// The session recorded in a slot lands in the slot's file, after the move to previous emptied
// it: the recorder never truncates a file the slot did not empty.
TEST_F(SessionRecorderTest, TheSlotsFileHoldsOnlyTheNewSession) {
  std::ofstream(dir_ / "current.replay") << "the session before, and a long one at that";
  replay::SessionRecorder recorder("1.0.0");
  recorder.Seed(3);
  {
    const replay::SessionSlot slot(dir_);
    ASSERT_TRUE(recorder.AddSessionFile(slot));
    recorder.Flush();
    EXPECT_EQ(ReadAll(dir_ / "previous.replay"), "the session before, and a long one at that");
  }
  recorder.Keys(1, 2);
  recorder.Flush();
  EXPECT_EQ(ReadAll(dir_ / "current.replay"), recorder.Bytes());
}

// A write that fails part way (a full disk) is taken back to the record before it: the file
// holds whole records and plays to its last check; the failure is said once.
TEST_F(SessionRecorderTest, AShortWriteIsTakenBack) {
  replay::SessionRecorder recorder("1.0.0");
  ASSERT_TRUE(recorder.AddFile(dir_ / "current.replay"));
  recorder.Seed(5);
  // Some kilobytes, so that the limit below leaves room for what the test captures of stderr.
  for (int i = 1; i <= 3000; ++i) recorder.Keys(i, static_cast<std::uint16_t>(i & 0x7ff));
  recorder.Check(50, 77);
  recorder.Flush();
  const std::string whole = recorder.Bytes();
  ASSERT_GT(whole.size(), 4096u);
  for (int i = 3001; i < 3040; ++i) recorder.Keys(i, static_cast<std::uint16_t>(i & 0x7ff));
  recorder.Check(100, 78);
  testing::internal::CaptureStderr();
  {
    const FullDisk full(whole.size() + 7);  // room for part of the next records only
    recorder.Flush();
    recorder.Check(150, 79);
    recorder.Flush();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ReadAll(dir_ / "current.replay") == whole) << "a part record stayed in the file";
  EXPECT_NE(said.find("cannot record the session in"), std::string::npos) << said;
  EXPECT_EQ(said.find("cannot record", said.find("cannot record") + 1), std::string::npos)
      << "said more than once: " << said;
  const replay::Replay r = replay::ReadReplayFile(dir_ / "current.replay", "1.0.0");
  EXPECT_EQ(r.LastFrame(), 50);
}

// A game waits for another copy's kept.lock only so long, and not at all once the program is told
// to end: it is then not kept, and that is said.
TEST_F(SessionRecorderTest, KeptGamesWaitForTheLockWithALimit) {
  replay::SessionRecorder recorder("1.0.0");
  recorder.Check(50, 1);
  const replay::GameSummary summary{10, 90, 50};
  const std::string game = recorder.KeptGame(1, summary, 60, 2);
  const int lock = open((dir_ / "kept.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);  // another copy stuck holding it
  const struct {
    const char* name;
    std::chrono::milliseconds lock_wait;
    std::chrono::milliseconds told_to_end_after;
    const char* says;
  } cases[] = {
      {"deadline", std::chrono::milliseconds(300), std::chrono::hours(1), "waited 300 ms"},
      {"told to end", std::chrono::hours(1), std::chrono::milliseconds(200), "told to end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    replay::KeptGameWriter writer(dir_, "1.0.0", c.lock_wait);
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    writer.Keep(game, summary);
    writer.Wait([&] { return std::chrono::steady_clock::now() - start > c.told_to_end_after; });
    const auto waited = std::chrono::steady_clock::now() - start;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_FALSE(fs::exists(dir_ / "last.replay")) << "written through the other copy's lock";
    EXPECT_NE(said.find("could not keep the game"), std::string::npos) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
  // Once the lock is free, games are kept again.
  close(lock);
  replay::KeptGameWriter writer(dir_, "1.0.0", std::chrono::milliseconds(300));
  writer.Keep(game, summary);
  writer.Wait([] { return false; });
  EXPECT_EQ(ReadAll(dir_ / "last.replay"), game);
}

}  // namespace
