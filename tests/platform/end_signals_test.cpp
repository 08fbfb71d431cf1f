#include "platform/dialogs/end_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

// Restores the default action of SIGINT and SIGTERM around each test, whatever the test runner
// was started with, and the calling thread's mask after it.
class EndSignalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pthread_sigmask(SIG_SETMASK, nullptr, &mask_);
    for (int signal : {SIGINT, SIGTERM}) std::signal(signal, SIG_DFL);
  }
  void TearDown() override {
    for (int signal : {SIGINT, SIGTERM}) std::signal(signal, SIG_DFL);
    pthread_sigmask(SIG_SETMASK, &mask_, nullptr);
  }
  sigset_t mask_;
};

// What a child reports of its own signals: the blocked and the ignored sets of its
// /proc/self/status. `start` starts `cat /proc/self/status` with its output into the descriptor
// and returns its process.
struct ChildSignals {
  std::uint64_t blocked = ~0ull;
  std::uint64_t ignored = ~0ull;
};

ChildSignals SignalsOfAChild(const std::function<pid_t(int out)>& start) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t child = start(fds[1]);
  close(fds[1]);
  std::string status;
  char buffer[4096];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) status.append(buffer, n);
  close(fds[0]);
  int exit_status = 0;
  waitpid(child, &exit_status, 0);
  EXPECT_TRUE(WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == 0) << status;
  ChildSignals signals;
  std::istringstream lines(status);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("SigBlk:", 0) == 0) signals.blocked = std::stoull(line.substr(7), nullptr, 16);
    if (line.rfind("SigIgn:", 0) == 0) signals.ignored = std::stoull(line.substr(7), nullptr, 16);
  }
  return signals;
}

constexpr std::uint64_t Bit(int signal) {
  return std::uint64_t{1} << (signal - 1);
}

char* const kCatStatus[] = {const_cast<char*>("/bin/cat"), const_cast<char*>("/proc/self/status"),
                            nullptr};

// As a library that forks and execs (libdbus starting dbus-launch) does it.
pid_t ForkAndExec(int out) {
  const pid_t child = fork();
  if (child == 0) {
    dup2(out, STDOUT_FILENO);
    execv(kCatStatus[0], kCatStatus);
    _exit(127);
  }
  return child;
}

// As system(), popen() and libraries using posix_spawn without attributes do it.
pid_t PlainSpawn(int out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
  pid_t child = -1;
  EXPECT_EQ(posix_spawn(&child, kCatStatus[0], &actions, nullptr, kCatStatus, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Every child, started by any means from the main thread or from a thread made later (as SDL's
// and the GL driver's are), starts with nothing blocked and SIGINT and SIGTERM not ignored.
TEST_F(EndSignalsTest, ChildrenStartWithTheOrdinarySignalMask) {
  platform::EndSignals end_signals;
  struct Case {
    const char* name;
    pid_t (*start)(int);
    bool from_a_thread;
  } const cases[] = {
      {"fork and exec", ForkAndExec, false},
      {"posix_spawn", PlainSpawn, false},
      {"fork and exec from a thread", ForkAndExec, true},
      {"posix_spawn from a thread", PlainSpawn, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChildSignals signals;
    if (c.from_a_thread) {
      std::thread([&] { signals = SignalsOfAChild(c.start); }).join();
    } else {
      signals = SignalsOfAChild(c.start);
    }
    EXPECT_EQ(signals.blocked, 0u);
    EXPECT_EQ(signals.ignored & (Bit(SIGINT) | Bit(SIGTERM)), 0u);
  }
}

bool RequestedWithin(platform::EndSignals& end_signals, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (end_signals.Requested()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{end_signals.Descriptor(), POLLIN, 0};
    poll(&ready, 1, static_cast<int>(left.count()));
  }
}

// Each signal, sent to the process from outside or raised on another thread, is a request read
// from the descriptor; the process goes on.
TEST_F(EndSignalsTest, EachSignalIsARequestAndTheProcessGoesOn) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    platform::EndSignals end_signals;
    EXPECT_FALSE(end_signals.Requested());
    std::thread([signal] { kill(getpid(), signal); }).join();
    EXPECT_TRUE(RequestedWithin(end_signals, std::chrono::seconds(10)));
    EXPECT_TRUE(end_signals.Requested()) << "a request stays";
  }
}

// A program started with SIGINT ignored (a background job) keeps ignoring it; SIGTERM still ends
// it in order.
TEST_F(EndSignalsTest, ASignalIgnoredAtStartStaysIgnored) {
  std::signal(SIGINT, SIG_IGN);
  platform::EndSignals end_signals;
  // raise() delivers before it returns: a caught signal would be in the pipe now.
  raise(SIGINT);
  EXPECT_FALSE(end_signals.Requested());
  raise(SIGTERM);
  EXPECT_TRUE(RequestedWithin(end_signals, std::chrono::seconds(10)));
}

TEST_F(EndSignalsTest, OnlyOneAtATime) {
  platform::EndSignals first;
  EXPECT_THROW(platform::EndSignals second, std::logic_error);
}

}  // namespace
