#include <gtest/gtest.h>

#include <string>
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

Sample MakeSample() {
  Sample s;
  replay::AppendHeader(s.bytes, kVersion);
  s.ends.push_back(s.bytes.size());
  replay::Encoder e;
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

// A recording cut after any whole record (a killed program) reads; cut inside one it is damaged.
TEST(ReplayFormat, CutAtEveryByte) {
  const Sample s = MakeSample();
  for (std::size_t size = 0; size < s.bytes.size(); ++size) {
    SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
    const std::string cut = s.bytes.substr(0, size);
    const bool whole = std::find(s.ends.begin(), s.ends.end(), size) != s.ends.end();
    if (whole) {
      EXPECT_NO_THROW(replay::ReadReplay(cut, kVersion));
    } else if (size < 8) {
      EXPECT_EQ(KindOf(cut), Kind::NotReplay);
    } else {
      EXPECT_EQ(KindOf(cut), Kind::Damaged);
    }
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
  other_format[8] = 1;  // the first format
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
      {"answer longer than its file", Header() + "A" + Varint(20) + "short", Kind::Damaged,
       "cut off"},
      {"check standing still", Header() + "C" + Varint(0) + "abcd", Kind::Damaged, "backwards"},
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
          throw;
        }
      },
      ReplayError);
  EXPECT_THROW(replay::ReadReplayFile("/", kVersion), ReplayError);
}

}  // namespace
