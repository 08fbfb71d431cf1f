/*
 * Runs a program with limits and collects what it writes to standard output. RunChild forks, and
 * BecomeChild sets up the child's side before exec; the parent then reads the pipe until it
 * closes, the time runs out or the cap is passed. After that it waits for the child's end, kills
 * what remains of its group and only then reaps it. The same deadline covers both the reading and
 * the waiting.
 */
#include "board/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace board {
namespace {

using Clock = std::chrono::steady_clock;

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeChild(char* const* argv, int out, const ChildLimits& limits) {
  setpgid(0, 0);
  // A blocked signal stays blocked across exec, so the mask inherited from the calling thread is
  // cleared.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  int null_fd = open("/dev/null", O_RDWR);
  if (null_fd < 0 || dup2(null_fd, 0) < 0 || dup2(out, 1) < 0 || dup2(null_fd, 2) < 0) _exit(127);
  if (limits.processor_time.count() > 0) {
    rlim_t seconds = static_cast<rlim_t>(limits.processor_time.count());
    rlimit cpu{seconds, seconds + 1};  // SIGXCPU at the soft limit, SIGKILL a second later
    if (setrlimit(RLIMIT_CPU, &cpu) != 0) _exit(127);
  }
  if (limits.memory_bytes > 0) {
    rlimit as{limits.memory_bytes, limits.memory_bytes};
    if (setrlimit(RLIMIT_AS, &as) != 0) _exit(127);
  }
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  // The copy made by dup2 on descriptor 1 stays open; everything from 3 up, the pipe's original
  // ends included, is closed.
  close_range(3, ~0U, 0);
  execv(argv[0], argv);
  _exit(127);
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& argv, const ChildLimits& limits) {
  ChildResult result;
  std::vector<char*> args;
  // Built before the fork, because allocating memory in the child would not be async-signal-safe.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return result;
  pid_t pid = fork();
  if (pid < 0) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return result;
  }
  if (pid == 0) BecomeChild(args.data(), pipe_fds[1], limits);
  setpgid(pid, pid);  // also here, so the group exists before the parent may need to kill it
  // While the parent held the writing end, read would never report the end of the output.
  close(pipe_fds[1]);
  result.started = true;

  const bool timed = limits.wall_time.count() > 0;
  const Clock::time_point deadline = Clock::now() + limits.wall_time;
  auto left_ms = [&]() -> int {
    // For poll, -1 means wait without limit and 0 means return at once.
    if (!timed) return -1;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  };

  bool stop = false;
  char buffer[4096];
  while (!stop) {
    pollfd p{pipe_fds[0], POLLIN, 0};
    int ready = poll(&p, 1, left_ms());
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      result.timed_out = true;
      break;
    }
    ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // The piece that would pass the cap is dropped whole, so output never grows beyond it.
    if (result.output.size() + static_cast<std::size_t>(n) > limits.output_cap) {
      result.output_too_long = true;
      stop = true;
    } else {
      result.output.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(pipe_fds[0]);

  // Waits for the child without reaping it, so its group cannot be reused before it is killed.
  siginfo_t info{};
  for (;;) {
    info.si_pid = 0;
    int rc = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
    // With WNOHANG, a child still running gives success with si_pid left at 0, which is why it is
    // reset before each call.
    if (rc == 0 && info.si_pid != 0) break;
    if (rc != 0 && errno != EINTR) break;
    // A child can close its output and go on running, so the deadline is tested here again.
    if (result.timed_out || result.output_too_long || (timed && left_ms() == 0)) {
      result.timed_out = result.timed_out || !result.output_too_long;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(-pid, SIGKILL);  // whatever it started dies with it
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace board
