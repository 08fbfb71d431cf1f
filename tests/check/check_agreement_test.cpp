// pondix-check and pondix --verify on the same files: both accept or both refuse, with the same
// end line; the check says why it refuses, and what the best finished game was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/replay/replay_encoder.h"
#include "platform/replay/replay_reader.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out;
};

// Runs `command` through the shell, standard error left to the test's log.
Ran RunShell(const std::string& command) {
  Ran ran;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return ran;
  std::array<char, 4096> buffer{};
  while (const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    ran.out.append(buffer.data(), got);
  }
  const int status = pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return ran;
}

std::string Quoted(const fs::path& file) {
  return "'" + file.string() + "'";
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string CheckedVersion();

// Reads a recording of the version the build checks.
replay::Replay Read(const std::string& bytes) {
  static const std::string version = CheckedVersion();
  return replay::ReadReplay(bytes, version);
}

class CheckAgreementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("pondix-check-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Put(const std::string& name, const std::string& bytes) {
    const fs::path file = folder_ / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  fs::path folder_;
};

struct Verdicts {
  Ran verify;
  Ran check;
  nlohmann::json json;
};

// Both programs on `file`; they must agree on acceptance and on the end line.
Verdicts CheckBoth(const fs::path& file) {
  Verdicts v;
  v.verify = RunShell(std::string(PONDIX_PROGRAM) + " --verify " + Quoted(file));
  v.check = RunShell(std::string(PONDIX_CHECK_PROGRAM) + " " + Quoted(file));
  EXPECT_EQ(std::count(v.check.out.begin(), v.check.out.end(), '\n'), 1) << v.check.out;
  v.json = nlohmann::json::parse(v.check.out, nullptr, false);
  EXPECT_FALSE(v.json.is_discarded()) << "not JSON: " << v.check.out;
  EXPECT_EQ(v.verify.status == 0, v.check.status == 0)
      << "pondix --verify exit " << v.verify.status << ", pondix-check exit " << v.check.status
      << ": " << v.check.out;
  if (v.check.status == 0 && v.json.is_object()) {
    EXPECT_EQ(v.json.value("end_line", "") + "\n", v.verify.out);
  }
  return v;
}

// The game version the build checks, as pondix-check --version says it.
std::string CheckedVersion() {
  const Ran ran = RunShell(std::string(PONDIX_CHECK_PROGRAM) + " --version");
  EXPECT_EQ(ran.status, 0);
  const std::string prefix = "pondix-check ";
  EXPECT_EQ(ran.out.rfind(prefix, 0), 0u) << ran.out;
  return ran.out.substr(prefix.size(), ran.out.find('\n') - prefix.size());
}

TEST_F(CheckAgreementTest, VersionNamesTheSeasonOfTheGoldenGames) {
  const replay::Replay won = Read(ReadAll(fs::path(GOLDEN_DIR) / "won.replay"));
  EXPECT_EQ(CheckedVersion(), won.game_version);
}

// The golden games and the demo session are accepted alike, with their best game. The lost
// golden game is the kept game ("last") of the demo session, made by the game as it records.
TEST_F(CheckAgreementTest, RealRecordingsAreAcceptedByBothWithTheSameEndLine) {
  const fs::path golden = GOLDEN_DIR;
  const Verdicts won = CheckBoth(golden / "won.replay");
  const Verdicts kept = CheckBoth(golden / "lost.replay");
  const Verdicts demo = CheckBoth(DEMO_REPLAY);
  for (const Verdicts* v : {&won, &kept, &demo}) ASSERT_EQ(v->check.status, 0) << v->check.out;

  EXPECT_EQ(won.json["best"], nlohmann::json::parse(R"({"score":60,"energy":40,"frames":24468})"));
  EXPECT_TRUE(won.json["kept"].get<bool>());
  EXPECT_TRUE(kept.json["kept"].get<bool>());
  EXPECT_FALSE(demo.json["kept"].get<bool>());
  // The kept game's summary is the game the session played.
  const replay::Replay lost = Read(ReadAll(golden / "lost.replay"));
  const nlohmann::json summary = {{"score", lost.summary->score},
                                  {"energy", lost.summary->energy},
                                  {"frames", lost.summary->frames}};
  EXPECT_EQ(kept.json["best"], summary);
  EXPECT_EQ(demo.json["best"], summary);

  // Written back unchanged, as the forgeries below are made, a file keeps its verdict.
  const Verdicts rewritten = CheckBoth(Put("rewritten.replay", replay::EncodeReplay(lost)));
  EXPECT_EQ(rewritten.json, kept.json);
}

struct Forgery {
  const char* name;
  const char* error;  // the check's word for it; nullptr: only that both programs agree
  std::string (*make)(const std::string& kept);
};

// Forged and damaged copies of the demo's kept game are refused by both, and the check names the
// reason.
TEST_F(CheckAgreementTest, ForgedAndDamagedCopiesAreRefusedByBoth) {
  const std::string kept = ReadAll(fs::path(GOLDEN_DIR) / "lost.replay");
  const std::vector<Forgery> forgeries = {
      {"SummaryScoreRaised", "out_of_step",
       [](const std::string& kept) {
         replay::Replay r = Read(kept);
         r.summary->score += 10;
         return replay::EncodeReplay(r);
       }},
      // Both programs must agree on it; the rules may well take the moved press the same way.
      {"KeyChangeMoved", nullptr,
       [](const std::string&) {
         // A press in the middle of the won game (each one starts a hop there), moved later by
         // half the reads to the next change. In the lost game a press in its middle can fall
         // where the frog cannot hop and change nothing.
         replay::Replay r = Read(ReadAll(fs::path(GOLDEN_DIR) / "won.replay"));
         for (std::size_t i = r.keys.size() / 2; i + 1 < r.keys.size(); ++i) {
           const std::int64_t room = r.keys[i + 1].read - r.keys[i].read;
           if (r.keys[i].held != 0 && room >= 4) {
             r.keys[i].read += room / 2;
             break;
           }
         }
         return replay::EncodeReplay(r);
       }},
      {"ChecksumAltered", "out_of_step",
       [](const std::string& kept) {
         replay::Replay r = Read(kept);
         r.checksums[r.checksums.size() / 2].value ^= 0x10u;
         return replay::EncodeReplay(r);
       }},
      {"UnknownRecordInside", "damaged",
       [](const std::string& kept) {
         std::string bytes = kept;
         bytes.insert(bytes.size() / 2, 1, '\x7f');
         return bytes;
       }},
      {"CutInsideItsHeader", "damaged", [](const std::string& kept) { return kept.substr(0, 12); }},
      {"RecordsAfterTheEnd", "damaged",
       [](const std::string& kept) { return kept + "S\x01\x02\x03\x04"; }},
      {"AnotherGameVersion", "version",
       [](const std::string& kept) {
         replay::Replay r = Read(kept);
         r.game_version = "0.9.9";
         return replay::EncodeReplay(r);
       }},
  };
  for (const Forgery& forgery : forgeries) {
    SCOPED_TRACE(forgery.name);
    const std::string bytes = forgery.make(kept);
    ASSERT_NE(bytes, kept);
    const Verdicts v = CheckBoth(Put(std::string(forgery.name) + ".replay", bytes));
    if (forgery.error == nullptr) continue;
    EXPECT_NE(v.check.status, 0);
    EXPECT_EQ(v.json.value("error", ""), forgery.error) << v.check.out;
    EXPECT_FALSE(v.json.value("message", "").empty());
  }
}

// A session that ends before its first game does is played to its end by both, but holds no
// game for the board.
TEST_F(CheckAgreementTest, ASessionWithoutAFinishedGameIsNoGameForTheBoard) {
  replay::Replay r = Read(ReadAll(DEMO_REPLAY));
  const std::int64_t start = r.game_starts.front();
  std::erase_if(r.checksums, [start](const replay::Checksum& c) { return c.frame > start + 100; });
  r.end_frame.reset();  // as a session whose program was killed in its first game
  const fs::path file = Put("unfinished.replay", replay::EncodeReplay(r));
  const Ran verify = RunShell(std::string(PONDIX_PROGRAM) + " --verify " + Quoted(file));
  const Ran check = RunShell(std::string(PONDIX_CHECK_PROGRAM) + " " + Quoted(file));
  EXPECT_EQ(verify.status, 0) << verify.out;
  EXPECT_NE(check.status, 0);
  EXPECT_EQ(nlohmann::json::parse(check.out).value("error", ""), "no_game") << check.out;
}

// Files that are not there, or not files, are refused as unreadable (pondix --verify refuses
// them too).
TEST_F(CheckAgreementTest, WhatCannotBeReadIsRefusedAsUnreadable) {
  for (const fs::path& file : {folder_ / "missing.replay", folder_}) {
    SCOPED_TRACE(file.string());
    const Verdicts v = CheckBoth(file);
    EXPECT_EQ(v.json.value("error", ""), "unreadable") << v.check.out;
  }
}

// The art folder may be given relative to where the check starts (the board passes what its
// operator typed), though the game changes its current folder while it starts.
TEST_F(CheckAgreementTest, ARelativeArtFolderIsTakenFromWhereTheCheckStarted) {
  const fs::path art = fs::path(PONDIX_CHECK_PROGRAM).parent_path();
  const Ran ran =
      RunShell("cd " + Quoted(art.parent_path()) + " && " + std::string(PONDIX_CHECK_PROGRAM) +
               " --data " + Quoted(art.filename()) + " " + Quoted(fs::absolute(DEMO_REPLAY)));
  EXPECT_EQ(ran.status, 0) << ran.out;
  EXPECT_EQ(nlohmann::json::parse(ran.out).value("end_line", ""),
            "replay ended at frame 2410: score 0, energy 0")
      << ran.out;
}

}  // namespace
