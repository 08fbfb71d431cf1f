// Crafted replay files, each read as the game reads one before its window opens, in a process of
// its own: whatever a file holds, reading it takes a bounded share of memory and time. The table
// of what each took is printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/replay/replay_encoder.h"
#include "platform/replay/replay_reader.h"

namespace {

namespace fs = std::filesystem;
constexpr char kVersion[] = "1.0.0";

// The game alone peaks at about 130 MB; with any replay it must stay under 300 MB.
constexpr long kBudgetKb = 170 * 1024;
constexpr double kBudgetSeconds = 2.0;

std::string Header() {
  std::string out;
  replay::AppendHeader(out, kVersion);
  return out;
}

// `record` repeated until the file holds `bytes` bytes or more.
std::string Filled(const std::string& head, const std::string& record, std::size_t bytes) {
  std::string out = head;
  while (out.size() < bytes) out += record;
  return out;
}

std::string Varint(std::uint64_t value) {
  std::string out;
  replay::AppendVarint(out, value);
  return out;
}

// A field of /proc/self/status, in kB.
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  long value = 0;
  while (status >> name) {
    if (name == field) {
      status >> value;
      return value;
    }
    status.ignore(1 << 20, '\n');
  }
  return -1;
}

struct Measured {
  bool read = false;   // false: refused as damaged
  long peak_kb = 0;    // above what the process held before
  double seconds = 0;  // of processor time: a loaded machine makes no file slower
};

// Reads `file` in a child process and measures the rise of its peak memory and the time.
Measured ReadInAChild(const fs::path& file) {
  int out[2];
  if (pipe(out) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    // Start the peak afresh at what the process holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS:");
    const std::clock_t start = std::clock();
    Measured m;
    try {
      const replay::Replay r = replay::ReadReplayFile(file, kVersion);
      m.read = true;
      m.peak_kb = StatusKb("VmHWM:") - before;
    } catch (const replay::ReplayError&) {
      m.peak_kb = StatusKb("VmHWM:") - before;
    }
    m.seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    [[maybe_unused]] const ssize_t written = write(out[1], &m, sizeof m);
    _exit(0);
  }
  close(out[1]);
  Measured m;
  if (read(out[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) m.peak_kb = -1;
  close(out[0]);
  waitpid(child, nullptr, 0);
  return m;
}

TEST(CraftedReplays, AnyFileIsReadInBoundedMemoryAndTime) {
  const fs::path dir = fs::temp_directory_path() / ("pondix-crafted-" + std::to_string(getpid()));
  fs::create_directories(dir);
  constexpr std::size_t kCap = replay::kMaxFileBytes;
  const std::string key = "K" + Varint(1) + Varint(0x7ff);
  const std::string check = "C" + Varint(1) + "abcd";
  const std::string empty_answer = "A" + Varint(0);
  const std::string code_answer = "A" + Varint(7) + "zipcart";
  std::string starts = Header();
  for (std::uint64_t frame = 1; starts.size() < kCap; ++frame) starts += "P" + Varint(frame);
  const std::string many_answers = Filled(Header(), empty_answer, 100'000 * 2 + 8);

  const struct {
    const char* name;
    std::string bytes;
    bool reads;
  } cases[] = {
      {"64 MB of empty answers", Filled(Header(), empty_answer, 64u << 20), false},
      {"8 MB of empty answers", Filled(Header(), empty_answer, kCap), false},
      {"100 000 answers, then key changes to the cap", Filled(many_answers, key, kCap - 3), true},
      {"100 000 codes as answers", Filled(Header(), code_answer, 100'000 * 9), true},
      {"key changes to the cap", Filled(Header(), key, kCap - 3), true},
      {"checks every frame to the cap", Filled(Header(), check, kCap - 6), true},
      {"seeds to the cap", Filled(Header(), "Sabcd", kCap - 5), true},
      {"game starts to the cap", starts.substr(0, starts.rfind('P')), true},
      {"one byte over the cap", Filled(Header(), key, kCap + 1), false},
  };
  std::cout
      << "| file | bytes | read | peak memory (MB) | processor seconds |\n|---|---|---|---|---|\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "crafted.replay";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    const Measured m = ReadInAChild(file);
    std::printf("| %s | %zu | %s | %.1f | %.2f |\n", c.name, c.bytes.size(),
                m.read ? "yes" : "refused", static_cast<double>(m.peak_kb) / 1024, m.seconds);
    EXPECT_EQ(m.read, c.reads);
    EXPECT_GE(m.peak_kb, 0);
    EXPECT_LE(m.peak_kb, kBudgetKb);
    EXPECT_LE(m.seconds, kBudgetSeconds);
  }
  fs::remove_all(dir);
}

}  // namespace
