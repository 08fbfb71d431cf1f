#include "game/scene/rm/isolated_worker.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <new>
#include <sstream>

#include "game/scene/rm/error.h"

namespace rm {

namespace {

enum Outcome : char { kDone = 0, kFailed = 1 };

// The child's end of the socket, once it has closed everything else it inherited.
constexpr int kChildSocket = 3;

// Caps the child's data size at what it has now plus `extra`, so a runaway allocation fails
// inside the child instead of exhausting the machine.
void LimitMemory(unsigned long long extra) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmData:", 0) != 0) continue;
    std::istringstream fields(line.substr(7));
    unsigned long long kilobytes = 0;
    if (fields >> kilobytes) {
      const rlimit limit{kilobytes * 1024 + extra, kilobytes * 1024 + extra};
      setrlimit(RLIMIT_DATA, &limit);
    }
    return;
  }
}

// Blocking transfers for the child; false when the other side is gone.
bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReceiveAll(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = recv(fd, data, size, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Messages both ways: an 8-byte length, then the bytes; answers start with an Outcome.
bool SendMessage(int fd, const std::vector<char>& bytes) {
  const std::uint64_t size = bytes.size();
  return SendAll(fd, reinterpret_cast<const char*>(&size), sizeof size) &&
         SendAll(fd, bytes.data(), bytes.size());
}

[[noreturn]] void ServeRequests(int fd, const IsolatedWorker::Handler& handler,
                                unsigned long long memory_limit) {
  LimitMemory(memory_limit);
  for (;;) {
    std::uint64_t size = 0;
    if (!ReceiveAll(fd, reinterpret_cast<char*>(&size), sizeof size)) _exit(0);
    std::vector<char> request;
    std::vector<char> answer;
    bool failed = false;
    try {
      request.resize(size);
      if (!ReceiveAll(fd, request.data(), request.size())) _exit(0);
      answer = handler(request);
      answer.insert(answer.begin(), kDone);
    } catch (const std::bad_alloc&) {
      answer.assign(1, kFailed);
      failed = true;
    } catch (const std::exception& error) {
      answer.assign(1, kFailed);
      answer.insert(answer.end(), error.what(), error.what() + std::strlen(error.what()));
      failed = true;
    } catch (...) {
      answer.assign(1, kFailed);
      failed = true;
    }
    if (!SendMessage(fd, answer)) _exit(0);
    // A handler that failed may have left its state damaged: the next request gets a fresh child.
    if (failed) _exit(0);
  }
}

}  // namespace

IsolatedWorker::IsolatedWorker(Handler handler, int silence_limit_ms,
                               unsigned long long memory_limit)
    : handler_(std::move(handler)),
      silence_limit_ms_(silence_limit_ms),
      memory_limit_(memory_limit) {
  Start();
}

IsolatedWorker::~IsolatedWorker() {
  if (child_ > 0) Stop(false);
}

void IsolatedWorker::Start() {
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
    throw Error(std::string("cannot start a reader: no socket: ") + std::strerror(errno));
  }
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child < 0) {
    const int cause = errno;
    close(fds[0]);
    close(fds[1]);
    throw Error(std::string("cannot start a reader: ") + std::strerror(cause));
  }
  if (child == 0) {
    // Ends with the program, and holds nothing of the parent's open (a window connection, say).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
    if (dup2(fds[1], kChildSocket) != kChildSocket) _exit(1);
    close_range(kChildSocket + 1, ~0u, 0);
    ServeRequests(kChildSocket, handler_, memory_limit_);
  }
  close(fds[1]);
  child_ = child;
  socket_ = fds[0];
}

int IsolatedWorker::Stop(bool kill_first) {
  if (kill_first) kill(child_, SIGKILL);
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
  std::vector<char> message(sizeof size + request.size());
  std::memcpy(message.data(), &size, sizeof size);
  std::copy(request.begin(), request.end(), message.begin() + sizeof size);
  std::size_t sent = 0;
  while (sent < message.size()) {
    if (!wait_for(POLLOUT)) throw fail("");
    const ssize_t n =
        send(socket_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) throw fail("it ran out of memory or crashed");
    sent += static_cast<std::size_t>(n);
  }

  // The answer: its length, then its bytes.
  std::vector<char> answer;
  std::uint64_t expected = ~std::uint64_t{0};
  std::size_t got = 0;
  char length[sizeof(std::uint64_t)];
  for (;;) {
    const bool in_length = got < sizeof length;
    if (!in_length && got - sizeof length == expected) break;
    if (!wait_for(POLLIN)) throw fail("");
    char* into = in_length ? length + got : answer.data() + (got - sizeof length);
    const std::size_t room = in_length ? sizeof length - got : expected - (got - sizeof length);
    const ssize_t n = recv(socket_, into, room, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) throw fail("it ran out of memory or crashed");
    got += static_cast<std::size_t>(n);
    if (in_length && got == sizeof length) {
      std::memcpy(&expected, length, sizeof length);
      if (expected == 0) throw fail("it answered nothing");
      answer.resize(expected);
    }
  }
  if (answer.front() == kFailed) {
    // The child leaves after a failure; collect it now.
    Stop(false);
    if (answer.size() == 1) throw Error(what + ": the reader failed (it ran out of memory)");
    throw Error(std::string(answer.begin() + 1, answer.end()));
  }
  answer.erase(answer.begin());
  return answer;
}

}  // namespace rm
