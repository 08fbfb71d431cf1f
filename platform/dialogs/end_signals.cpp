#include "platform/dialogs/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace platform {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM};

// The pipe the handler writes into: a signal handler can reach nothing but process-wide state.
// -1 while no EndSignals exists.
std::atomic<int> handler_pipe{-1};

void OnEndSignal(int) {
  const int saved_errno = errno;
  const int pipe = handler_pipe.load(std::memory_order_relaxed);
  if (pipe >= 0) {
    const char byte = 1;
    // A full pipe already says that a signal arrived.
    [[maybe_unused]] const ssize_t written = write(pipe, &byte, 1);
  }
  errno = saved_errno;
}

}  // namespace

EndSignals::EndSignals() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot read SIGINT and SIGTERM");
  }
  int expected = -1;
  if (!handler_pipe.compare_exchange_strong(expected, fds[1])) {
    close(fds[0]);
    close(fds[1]);
    throw std::logic_error("SIGINT and SIGTERM are read by another EndSignals already");
  }
  descriptor_ = fds[0];
  write_end_ = fds[1];
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndSignals) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    // A signal the program was started with ignored stays ignored, as the starter meant.
    if (current.sa_handler != SIG_IGN) {
      struct sigaction action {};
      action.sa_handler = OnEndSignal;
      sigemptyset(&action.sa_mask);
      action.sa_flags = SA_RESTART;
      if (sigaction(signal, &action, nullptr) != 0) {
        const int cause = errno;
        handler_pipe.store(-1);
        close(fds[0]);
        close(fds[1]);
        throw std::system_error(cause, std::generic_category(), "cannot catch SIGINT and SIGTERM");
      }
    }
    sigaddset(&set, signal);
  }
  // A starter that left them blocked would keep them from ever arriving.
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

EndSignals::~EndSignals() {
  // The handler stays installed and drops what comes from now on.
  handler_pipe.store(-1);
  close(write_end_);
  close(descriptor_);
}

bool EndSignals::Requested() {
  // Always drain what arrived, so that the descriptor is readable only for news.
  char bytes[64];
  while (read(descriptor_, bytes, sizeof bytes) > 0) requested_ = true;
  return requested_;
}

}  // namespace platform
