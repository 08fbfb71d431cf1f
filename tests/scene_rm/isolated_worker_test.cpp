#include "game/scene/rm/isolated_worker.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "game/scene/rm/error.h"

namespace {

std::vector<char> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::string Text(const std::vector<char>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Long enough for a sanitized worker to report a crash on a busy machine.
constexpr int kSilenceMs = 20000;
const std::string kMemory = std::to_string(256ull << 20);

TEST(IsolatedWorkerTest, OneProcessServesEveryRequest) {
  rm::IsolatedWorker worker(TEST_WORKER, {kMemory}, kSilenceMs);
  const pid_t child = worker.Child();
  ASSERT_GT(child, 0);
  EXPECT_EQ(worker.Run(Bytes("abc"), "t"), Bytes("cba"));
  EXPECT_EQ(worker.Run(Bytes(""), "t"), Bytes(""));
  // Far larger than what a socket holds at once, both ways.
  std::vector<char> big(5 << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4099);
  const std::vector<char> answer = worker.Run(big, "t");
  EXPECT_EQ(answer, std::vector<char>(big.rbegin(), big.rend()));
  EXPECT_EQ(worker.Child(), child);
}

// Every kind of failure reaches the caller as rm::Error; the next request is served by a new
// process.
TEST(IsolatedWorkerTest, FailuresAreErrorsAndTheNextRequestIsServed) {
  struct Case {
    const char* request;
    const char* message_holds;
    int silence_limit_ms;
  } const cases[] = {
      {"E", "cannot read mesh 'bad.x': refused", kSilenceMs},
      {"C", "crash", kSilenceMs},
      {"M", "memory", kSilenceMs},
      {"H", "did not finish", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    rm::IsolatedWorker worker(TEST_WORKER, {kMemory}, c.silence_limit_ms);
    const pid_t before = worker.Child();
    try {
      worker.Run(Bytes(c.request), "reading 'x.x'");
      ADD_FAILURE() << "no error";
    } catch (const rm::Error& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.message_holds), std::string::npos) << message;
      if (c.request[0] != 'E') {
        EXPECT_EQ(message.rfind("reading 'x.x'", 0), 0u) << message;
      }
    }
    // The failed process is gone, collected rather than left behind.
    EXPECT_EQ(worker.Child(), -1);
    EXPECT_EQ(kill(before, 0), -1);
    EXPECT_EQ(worker.Run(Bytes("xy"), "t"), Bytes("yx"));
    EXPECT_GT(worker.Child(), 0);
  }
}

// Whatever this process blocks, ignores or leaves open, the worker starts clean: no blocked or
// ignored signal, and no descriptor beyond the standard three and its socket.
TEST(IsolatedWorkerTest, TheWorkerStartsWithOrdinarySignalsAndOnlyItsSocket) {
  sigset_t blocked, previous_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGINT);
  sigaddset(&blocked, SIGTERM);
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previous_mask), 0);
  struct sigaction ignore {
  }, previous_hup{};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &previous_hup), 0);
  const int inherited = open("/dev/null", O_RDONLY);  // not close-on-exec
  ASSERT_GE(inherited, 0);

  rm::IsolatedWorker worker(TEST_WORKER, {kMemory}, kSilenceMs);
  const std::string signals = Text(worker.Run(Bytes("S"), "t"));
  const std::string descriptors = Text(worker.Run(Bytes("F"), "t"));

  close(inherited);
  sigaction(SIGHUP, &previous_hup, nullptr);
  pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);

  // The standard signals only: the C library keeps some real-time ones for itself.
  std::istringstream lines(signals);
  std::string name;
  std::uint64_t blocked_set = ~0ull, ignored_set = ~0ull;
  lines >> name >> std::hex >> blocked_set >> name >> ignored_set;
  constexpr std::uint64_t kStandard = (std::uint64_t{1} << 31) - 1;
  EXPECT_EQ(blocked_set & kStandard, 0u) << signals;
  EXPECT_EQ(ignored_set & kStandard, 0u) << signals;
  std::istringstream listed(descriptors);
  std::vector<int> open_descriptors;
  for (int fd = 0; listed >> fd;) open_descriptors.push_back(fd);
  EXPECT_EQ(open_descriptors, (std::vector<int>{0, 1, 2, 3})) << descriptors;
}

TEST(IsolatedWorkerTest, AMissingProgramIsAnErrorNamingIt) {
  try {
    rm::IsolatedWorker worker("/nonexistent/pondix-mesh-reader", {kMemory}, kSilenceMs);
    ADD_FAILURE() << "started";
  } catch (const rm::Error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("'/nonexistent/pondix-mesh-reader'"), std::string::npos) << message;
    EXPECT_NE(message.find("No such file"), std::string::npos) << message;
  }
}

}  // namespace
