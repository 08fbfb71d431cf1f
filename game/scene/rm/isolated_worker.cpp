/*
 * Keeps a spawned program at the other end of a socket pair and exchanges length-prefixed messages
 * with it. Start creates the pair and the process, Run sends one request and reads one answer
 * under a single deadline, and Stop closes the socket and collects the process. The process id and
 * the socket are set and cleared together; an id of -1 makes the next Run start a new worker. A
 * failed exchange ends in Stop before the Error is thrown.
 */
#include "game/scene/rm/isolated_worker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "base/write_all.h"
#include "game/scene/rm/error.h"
#include "game/scene/rm/worker_protocol.h"
#include "game/scene/rm/worker_serve.h"

extern char** environ;

namespace rm {

namespace {

// Spawn settings: the worker's end of the socket as kWorkerSocket, an empty signal mask and every
// signal at its default action, whatever this process or the calling thread has set.
class SpawnSettings {
 public:
  explicit SpawnSettings(int worker_end) {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    // The copy made by dup2 loses close-on-exec, so it stays open in the program while the
    // original descriptors close at exec.
    posix_spawn_file_actions_adddup2(&actions_, worker_end, kWorkerSocket);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes_, &none);
    sigset_t all;
    sigfillset(&all);
    // The actions of these two signals cannot be changed, so they are left out of the set.
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    // Without these flags the mask and the default set stored above would be ignored.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* Actions() const { return &actions_; }
  const posix_spawnattr_t* Attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

}  // namespace

IsolatedWorker::IsolatedWorker(std::filesystem::path program, std::vector<std::string> arguments,
                               int silence_limit_ms)
    : program_(std::move(program)),
      arguments_(std::move(arguments)),
      silence_limit_ms_(silence_limit_ms) {
  Start();
}

IsolatedWorker::~IsolatedWorker() {
  if (child_ > 0) Stop(false);
}

void IsolatedWorker::Start() {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    throw Error(std::string("cannot start the reader: no socket: ") + std::strerror(errno));
  }
  // dup2 onto itself would keep close-on-exec: the worker's end must lie elsewhere first.
  if (fds[1] == kWorkerSocket) {
    const int moved = fcntl(fds[1], F_DUPFD_CLOEXEC, kWorkerSocket + 1);
    close(fds[1]);
    fds[1] = moved;
    if (moved < 0) {
      close(fds[0]);
      throw Error(std::string("cannot start the reader: no socket: ") + std::strerror(errno));
    }
  }
  // The pointers refer to name and arguments_, which must stay unchanged until posix_spawn
  // returns; the list has to end in a null pointer.
  std::vector<char*> argv;
  std::string name = program_.string();
  argv.push_back(name.data());
  for (std::string& argument : arguments_) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = -1;
  int error = 0;
  {
    const SpawnSettings settings(fds[1]);
    error = posix_spawn(&child, name.c_str(), settings.Actions(), settings.Attributes(),
                        argv.data(), environ);
  }
  // With our copy of the worker's end closed, its exit shows up here as the end of the stream.
  close(fds[1]);
  if (error != 0) {
    close(fds[0]);
    throw Error("cannot start the reader '" + name + "': " + std::strerror(error));
  }
  // Set only after a successful spawn, so a failed start leaves child_ at -1 and a later Run tries
  // again.
  child_ = child;
  socket_ = fds[0];
}

int IsolatedWorker::Stop(bool kill_first) {
  if (kill_first) kill(child_, SIGKILL);
  // Closed before the wait, which without a kill lasts until the worker exits by itself.
  close(socket_);
  socket_ = -1;
  int status = 0;
  while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
  return status;
}

std::vector<char> IsolatedWorker::Run(const std::vector<char>& request, const std::string& what) {
  if (child_ < 0) Start();
  using Clock = std::chrono::steady_clock;
  // One deadline covers sending and receiving, and partial progress does not extend it: with 20000
  // ms, a request that takes 15 s to send leaves 5 s for the answer.
  const auto deadline = Clock::now() + std::chrono::milliseconds(silence_limit_ms_);
  // Waits until the socket is ready for `events`; false when the child is stuck.
  auto wait_for = [&](short events) {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd ready{socket_, events, 0};
      const int polled = poll(&ready, 1, static_cast<int>(left));
      if (polled < 0 && errno == EINTR) continue;
      return polled > 0;
    }
  };
  // An empty cause stands for a stuck worker, which is killed; with any other cause the worker is
  // left to exit by itself. A SIGKILL that did not come from here is reported with the cause, as
  // the kernel sends that signal when memory runs out.
  auto fail = [&](const std::string& cause) -> Error {
    const bool stuck = cause.empty();
    const int status = Stop(stuck);
    if (stuck) return Error(what + ": the reader did not finish");
    if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL) {
      return Error(what + ": the reader crashed (signal " + std::to_string(WTERMSIG(status)) + ")");
    }
    return Error(what + ": the reader failed (" + cause + ")");
  };

  // The request, written without blocking so that a child stuck in its handler cannot hold us.
  const std::uint64_t size = request.size();
  // The length goes first, as 8 bytes in the machine's own byte order: a 10-byte request makes an
  // 18-byte message.
  std::vector<char> message(sizeof size + request.size());
  std::memcpy(message.data(), &size, sizeof size);
  std::copy(request.begin(), request.end(), message.begin() + sizeof size);
  const base::Written sent = base::WriteAll(
      std::string_view(message.data(), message.size()), [&](const char* data, std::size_t size) {
        if (!wait_for(POLLOUT)) throw fail("");
        // MSG_NOSIGNAL turns a write to a worker that has gone into an error instead of a SIGPIPE
        // that could end this process.
        return send(socket_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
      });
  if (!sent.Whole()) throw fail("it ran out of memory or crashed");

  // The answer: its length, then its bytes.
  std::vector<char> answer;
  std::uint64_t expected = ~std::uint64_t{0};
  std::size_t got = 0;
  char length[sizeof(std::uint64_t)];
  for (;;) {
    // got counts the prefix and the body together: a 5-byte answer is complete at got = 13, as 13
    // - 8 = 5.
    const bool in_length = got < sizeof length;
    if (!in_length && got - sizeof length == expected) break;
    if (!wait_for(POLLIN)) throw fail("");
    char* into = in_length ? length + got : answer.data() + (got - sizeof length);
    // Asks for no more than the rest of the current part, so the prefix and the body never run
    // into each other's buffer.
    const std::size_t room = in_length ? sizeof length - got : expected - (got - sizeof length);
    const ssize_t n = recv(socket_, into, room, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) throw fail("it ran out of memory or crashed");
    got += static_cast<std::size_t>(n);
    if (in_length && got == sizeof length) {
      std::memcpy(&expected, length, sizeof length);
      // An answer needs at least its outcome byte, which front() below relies on.
      if (expected == 0) throw fail("it answered nothing");
      answer.resize(expected);
    }
  }
  if (answer.front() == kWorkerFailed) {
    // The worker leaves after a failure; collect it now.
    Stop(false);
    if (answer.size() == 1) throw Error(what + ": the reader failed (it ran out of memory)");
    throw Error(std::string(answer.begin() + 1, answer.end()));
  }
  answer.erase(answer.begin());
  return answer;
}

}  // namespace rm
