/*
 * Checks the replay format from both sides: encoded records must read back unchanged, and broken
 * input must be refused with the right kind and wording. MakeSample builds one valid recording and
 * notes where each record ends, which lets the cut tests work out what a shortened copy should
 * still hold. The bad files are put together by hand from a header, record letters and varints,
 * and KindOf turns each refusal into a value to compare. The last tests go through ReadReplayFile,
 * where the file itself is the problem.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/replay/replay_encoder.h"
#include "platform/replay/replay_reader.h"

namespace {

using replay::ReplayError;
using Kind = replay::ReplayError::Kind;

constexpr char kVersion[] = "1.0.0";

// One record of each kind, and where each record ends in the file.
struct Sample {
  std::string bytes;
  std::vector<std::size_t> ends;  // the header's end, then each record's
};

// The values obey the reader's rules: checks lie 50 frames apart, the furthest allowed, and the
// end record names frame 100, which the last check covers. Tests use `ends` by position, so adding
// or reordering a record here means updating their indices.
Sample MakeSample() {
  Sample s;
  replay::AppendHeader(s.bytes, kVersion);
  s.ends.push_back(s.bytes.size());
  // One encoder serves the whole sample because key reads and checks are stored as steps from the
  // one before: reads 3 and 200 become 3 and 197, checks 50 and 100 become 50 and 50.
  replay::Encoder e;
  // Called after the comma, so the size it notes already includes the new record.
  const auto mark = [&] { s.ends.push_back(s.bytes.size()); };
  e.Seed(s.bytes, 0xdeadbeef), mark();
  e.Keys(s.bytes, 3, 0x010), mark();
  e.Keys(s.bytes, 200, 0x7ff), mark();
  e.Answer(s.bytes, "QuillRank"), mark();
  e.Check(s.bytes, 50, 0x12345678), mark();
  e.GameStart(s.bytes, 60), mark();
  e.Seed(s.bytes, 7), mark();
  e.Check(s.bytes, 100, 0xffffffff), mark();
  replay::AppendWatchFrom(s.bytes, 60), mark();
  replay::AppendSummary(s.bytes, {60, -10, 1234}), mark();
  replay::AppendEnd(s.bytes, 100), mark();
  return s;
}

Kind KindOf(const std::string& bytes, std::string* message = nullptr) {
  try {
    replay::ReadReplay(bytes, kVersion);
  } catch (const ReplayError& e) {
    if (message) *message = e.what();
    return e.kind();
  }
  ADD_FAILURE() << "read without an error";
  // No caller expects this kind, so its own comparison fails as well.
  return Kind::Unreadable;
}

TEST(ReplayFormat, ReadsBackWhatWasWritten) {
  const replay::Replay r = replay::ReadReplay(MakeSample().bytes, kVersion);
  EXPECT_EQ(r.game_version, kVersion);
  EXPECT_EQ(r.seeds, (std::vector<std::uint32_t>{0xdeadbeef, 7}));
  ASSERT_EQ(r.keys.size(), 2u);
  EXPECT_EQ(r.keys[0].read, 3);
  EXPECT_EQ(r.keys[0].held, 0x010);
  EXPECT_EQ(r.keys[1].read, 200);
  EXPECT_EQ(r.keys[1].held, 0x7ff);
  EXPECT_EQ(r.answers, std::vector<std::string>{"QuillRank"});
  ASSERT_EQ(r.checksums.size(), 2u);
  EXPECT_EQ(r.checksums[1].frame, 100);
  EXPECT_EQ(r.checksums[1].value, 0xffffffffu);
  EXPECT_EQ(r.game_starts, std::vector<std::int64_t>{60});
  ASSERT_TRUE(r.summary);
  EXPECT_EQ(r.summary->score, 60);
  EXPECT_EQ(r.summary->energy, -10);
  EXPECT_EQ(r.summary->frames, 1234);
  EXPECT_EQ(r.WatchFrom(), 60);
  EXPECT_EQ(r.LastFrame(), 100);
}

// A recording cut anywhere after its header (a killed program, a full disk) reads up to its last
// whole record and ends at the last check among them; cut inside the header it is no replay.
TEST(ReplayFormat, CutAtEveryByte) {
  const Sample s = MakeSample();
  for (std::size_t size = 0; size < s.bytes.size(); ++size) {
    SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
    const std::string cut = s.bytes.substr(0, size);
    // The first 8 bytes tell a replay from other files. With fewer it is NotReplay; from there to
    // the header's end it is known as a replay, but Damaged.
    if (size < 8) {
      EXPECT_EQ(KindOf(cut), Kind::NotReplay);
      continue;
    }
    if (size < s.ends[0]) {
      std::string message;
      EXPECT_EQ(KindOf(cut, &message), Kind::Damaged);
      EXPECT_NE(message.find("cut off inside its header"), std::string::npos) << message;
      continue;
    }
    // The records read are those that end by the cut: the sample's checks end at ends[5] and
    // ends[8] (frames 50 and 100), its end record at ends[11].
    const replay::Replay r = replay::ReadReplay(cut, kVersion);
    // With no whole check the last frame is 0. A cut at ends[8] - 1 loses the last byte of the
    // second check, so the recording falls back to frame 50; at ends[8] it reaches 100.
    const std::int64_t last_check = size >= s.ends[8] ? 100 : size >= s.ends[5] ? 50 : 0;
    EXPECT_EQ(r.LastFrame(), last_check);
    // The loop stops one byte short of the full size, so the end record is never whole here.
    EXPECT_FALSE(r.end_frame);
    EXPECT_EQ(r.seeds.size(), size >= s.ends[7] ? 2u : size >= s.ends[1] ? 1u : 0u);
    EXPECT_EQ(r.answers.size(), size >= s.ends[4] ? 1u : 0u);
  }
}

TEST(ReplayFormat, CutRecordingEndsAtItsLastCheck) {
  const Sample s = MakeSample();
  // Up to the second check: no end record, so it ends there.
  const replay::Replay r = replay::ReadReplay(s.bytes.substr(0, s.ends[8]), kVersion);
  EXPECT_FALSE(r.end_frame);
  EXPECT_EQ(r.LastFrame(), 100);
  EXPECT_EQ(r.WatchFrom(), 60);  // the first game's start
}

std::string Header(std::string version = kVersion) {
  std::string out;
  replay::AppendHeader(out, version);
  return out;
}

std::string Varint(std::uint64_t value) {
  std::string out;
  replay::AppendVarint(out, value);
  return out;
}

std::string Repeated(const std::string& record, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += record;
  return out;
}

TEST(ReplayFormat, BadFilesSayWhy) {
  std::string other_format = Header();
  // The format version follows the 8 bytes that mark a replay.
  other_format[8] = 1;  // the first format
  // In these records "abcd" fills the four bytes of a seed or check value. K and C begin with a
  // step, so 0 stands still; P, W and E hold absolute frames, so P 50 twice goes backwards and E
  // 10 after a check at 50 ends too early. Some rows sit just past a limit: 51 frames between
  // checks, key bit 0x800 above 0x7ff, 100,001 answers.
  const struct {
    const char* name;
    std::string bytes;
    Kind kind;
    const char* says;
  } cases[] = {
      {"empty", "", Kind::NotReplay, "not a Pondix replay"},
      {"text", "hello, this is not a replay at all\n", Kind::NotReplay, "not a Pondix replay"},
      {"a settings file", "FALSE\r\n640\r\n480\r\n", Kind::NotReplay, "not a Pondix replay"},
      {"another format version", other_format, Kind::OtherVersion, "another version of Pondix"},
      {"another game version", Header("0.9.0"), Kind::OtherVersion, "another version of Pondix"},
      {"header cut in its version", Header().substr(0, 12), Kind::Damaged, "cut off"},
      {"unknown record", Header() + "Z", Kind::Damaged, "unknown kind"},
      {"zero byte record", Header() + std::string(1, '\0'), Kind::Damaged, "unknown kind"},
      {"huge key read step", Header() + "K" + Varint(1ull << 50) + Varint(1), Kind::Damaged,
       "out of range"},
      {"key reads standing still", Header() + "K" + Varint(0) + Varint(1), Kind::Damaged,
       "backwards"},
      {"keys the game lacks", Header() + "K" + Varint(1) + Varint(0x800), Kind::Damaged,
       "keys the game does not use"},
      {"number longer than any", Header() + "C" + std::string(12, '\xff'), Kind::Damaged,
       "too long"},
      {"huge answer", Header() + "A" + Varint(1ull << 40), Kind::Damaged, "out of range"},
      {"check standing still", Header() + "C" + Varint(0) + "abcd", Kind::Damaged, "backwards"},
      {"bad record before a cut one", Header() + "K" + Varint(0) + Varint(1) + "C" + Varint(5),
       Kind::Damaged, "backwards"},
      {"huge frame", Header() + "E" + Varint(1ull << 50), Kind::Damaged, "out of range"},
      {"record after the end", Header() + "C" + Varint(5) + "abcd" + "E" + Varint(5) + "S" + "abcd",
       Kind::Damaged, "after its end"},
      {"end before a check", Header() + "C" + Varint(50) + "abcd" + "E" + Varint(10), Kind::Damaged,
       "does not check its last frame"},
      {"end after its last check", Header() + "C" + Varint(50) + "abcd" + "E" + Varint(60),
       Kind::Damaged, "does not check its last frame"},
      {"checks too far apart", Header() + "C" + Varint(51) + "abcd", Kind::Damaged,
       "too far apart"},
      {"more answers than prompts can give", Header() + Repeated("A" + Varint(0), 100'001),
       Kind::Damaged, "more answers"},
      {"games going backwards", Header() + "P" + Varint(50) + "P" + Varint(50), Kind::Damaged,
       "backwards"},
      {"watching after the end",
       Header() + "C" + Varint(50) + "abcd" + "W" + Varint(90) + "E" + Varint(50), Kind::Damaged,
       "starts after its end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    // A cut last record alone is forgiven, but not damage before it: the row ending in a C without
    // its value bytes must still report the K step of 0.
    EXPECT_EQ(KindOf(c.bytes, &message), c.kind);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
}

TEST(ReplayFormat, FileErrorsNameTheCause) {
  EXPECT_THROW(
      {
        try {
          replay::ReadReplayFile("/nonexistent/folder/x.replay", kVersion);
        } catch (const ReplayError& e) {
          EXPECT_EQ(e.kind(), Kind::Unreadable);
          EXPECT_STREQ(e.what(), "No such file or directory");
          // Passed on for EXPECT_THROW to see; swallowed here, it would count as no error at all.
          throw;
        }
      },
      ReplayError);
  EXPECT_THROW(replay::ReadReplayFile("/", kVersion), ReplayError);
}

// Whatever is not a regular file is refused at once, in words, and never waited on: a named pipe
// no one writes to would otherwise hold the program (and its end signals) without limit.
TEST(ReplayFormat, OnlyRegularFilesAreRead) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("pondix-notfile-" + std::to_string(getpid()));
  // A pipe left by an earlier process with the same number would make mkfifo fail.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path pipe = dir / "pipe.replay";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::filesystem::path file;
    const char* says;
  } cases[] = {
      {pipe, "named pipe"},
      {"/dev/zero", "device"},
      {dir, "folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.string());
    // Reading runs on its own thread so that a blocked reader shows up as a timeout below. The
    // outcome comes back as text: the error's message, marked if its kind is wrong, or "(read)",
    // which matches none of the expected words.
    auto reading = std::async(std::launch::async, [&] {
      try {
        replay::ReadReplayFile(c.file, kVersion);
      } catch (const ReplayError& e) {
        return std::string(e.kind() == Kind::Unreadable ? "" : "(not unreadable) ") + e.what();
      }
      return std::string("(read)");
    });
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << "the reader waits on it";
      // Lets a reader blocked on the pipe go, so the test ends.
      const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
      // Without a reader on the pipe the open fails with -1. Closing a real descriptor gives the
      // reader its end of file.
      if (writer >= 0) close(writer);
    }
    // Waits for the thread, which still refers to `c`, so it must finish within this turn of the
    // loop.
    const std::string said = reading.get();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_EQ(said.find("(not unreadable)"), std::string::npos) << said;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
