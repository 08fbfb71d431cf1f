/*
 * Runs a function in a forked child and carries its result back over a pipe. The child caps its
 * memory, runs the work and writes one outcome byte followed by the result or the error text, then
 * exits. The parent reads until the pipe closes, collects the child and turns the outcome byte or
 * the wait status into returned bytes or an Error.
 */
#include "game/scene/rm/isolated_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>

#include "game/scene/rm/error.h"

namespace rm {

namespace {

// The child may take this much more memory than the parent had.
constexpr rlim_t kChildMemory = rlim_t{1} << 30;
// A child silent for this long is stuck and is stopped.
constexpr int kSilenceLimitMs = 20000;

enum Outcome : char { kDone = 0, kFailed = 1 };

// Caps the child's data size a little above what it inherited, so a runaway allocation fails
// inside the child instead of exhausting the machine.
void LimitMemory() {
  // A VmData line of 200000 kB gives a limit of 200000 * 1024 + 2^30 = 1278541824 bytes; without a
  // readable line no limit is set.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmData:", 0) != 0) continue;
    std::istringstream fields(line.substr(7));
    unsigned long long kilobytes = 0;
    if (fields >> kilobytes) {
      const rlimit limit{kilobytes * 1024 + kChildMemory, kilobytes * 1024 + kChildMemory};
      setrlimit(RLIMIT_DATA, &limit);
    }
    return;
  }
}

void WriteAll(int fd, const std::vector<char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

[[noreturn]] void RunChild(int fd, const std::function<std::vector<char>()>& work) {
  LimitMemory();
  std::vector<char> out;
  try {
    out = work();
    // The outcome goes in front, so even an empty result sends one byte and the parent can tell it
    // from a child that sent nothing.
    out.insert(out.begin(), kDone);
  } catch (const std::exception& error) {
    const std::size_t length = std::strlen(error.what());
    out.assign(1, kFailed);
    out.insert(out.end(), error.what(), error.what() + length);
  } catch (...) {
    out.assign(1, kFailed);
  }
  WriteAll(fd, out);
  _exit(0);
}

}  // namespace

std::vector<char> RunIsolated(const std::function<std::vector<char>()>& work,
                              const std::string& what) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    throw Error(what + ": cannot make a pipe: " + std::strerror(errno));
  }
  const pid_t child = fork();
  if (child < 0) {
    const int cause = errno;
    close(fds[0]);
    close(fds[1]);
    throw Error(what + ": cannot start a reader: " + std::strerror(cause));
  }
  if (child == 0) {
    close(fds[0]);
    RunChild(fds[1], work);
  }
  // The read below reports the end only once no write end is open, so the parent's own copy must
  // go first.
  close(fds[1]);
  std::vector<char> bytes;
  char chunk[65536];
  bool stuck = false;
  for (;;) {
    // The limit restarts with each chunk: it bounds silence, not the total running time.
    pollfd ready{fds[0], POLLIN, 0};
    const int polled = poll(&ready, 1, kSilenceLimitMs);
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) {
      stuck = true;
      kill(child, SIGKILL);
      break;
    }
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  close(fds[0]);
  int status = 0;
  // Waiting comes after the reading, since a child blocked on a full pipe could not exit.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Tested before the signal, because our own SIGKILL would otherwise be reported as a crash.
  if (stuck) throw Error(what + ": the reader did not finish");
  if (WIFSIGNALED(status)) {
    throw Error(what + ": the reader crashed (signal " + std::to_string(WTERMSIG(status)) + ")");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.empty()) {
    throw Error(what + ": the reader failed (it ran out of memory or crashed)");
  }
  if (bytes.front() == kFailed) throw Error(std::string(bytes.begin() + 1, bytes.end()));
  bytes.erase(bytes.begin());
  return bytes;
}

}  // namespace rm
