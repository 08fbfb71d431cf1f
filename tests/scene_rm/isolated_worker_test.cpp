#include "game/scene/rm/isolated_worker.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/scene/rm/error.h"

namespace {

// Answers with the request's bytes reversed; the first byte of a request may ask for a failure.
std::vector<char> Serve(const std::vector<char>& request) {
  if (!request.empty()) {
    switch (request.front()) {
      case 'E':
        throw rm::Error("cannot read mesh 'bad.x': refused");
      case 'C':
        raise(SIGSEGV);
        break;
      case 'M': {
        // Far beyond what the worker may take: the allocation fails in the child.
        std::vector<char> runaway(std::size_t{8} << 30, 1);
        return {runaway[12345]};
      }
      case 'H':
        for (;;) pause();
      default:
        break;
    }
  }
  return std::vector<char>(request.rbegin(), request.rend());
}

std::vector<char> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Long enough for a sanitized child to report a crash on a busy machine.
constexpr int kSilenceMs = 20000;
constexpr unsigned long long kMemory = 256ull << 20;

TEST(IsolatedWorkerTest, OneChildServesEveryRequest) {
  rm::IsolatedWorker worker(Serve, kSilenceMs, kMemory);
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
// child.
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
    rm::IsolatedWorker worker(Serve, c.silence_limit_ms, kMemory);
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
    // The failed child is gone, collected rather than left behind.
    EXPECT_EQ(worker.Child(), -1);
    EXPECT_EQ(kill(before, 0), -1);
    EXPECT_EQ(worker.Run(Bytes("xy"), "t"), Bytes("yx"));
    EXPECT_GT(worker.Child(), 0);
  }
}

}  // namespace
