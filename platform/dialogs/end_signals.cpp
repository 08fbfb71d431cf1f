#include "platform/dialogs/end_signals.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {
namespace {

sigset_t TheSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

void HideAllWindows(int, void* signals) {
  if (!static_cast<EndSignals*>(signals)->Requested()) return;
  while (Fl_Window* window = Fl::first_window()) window->hide();
}

}  // namespace

EndSignals::EndSignals() {
  const sigset_t set = TheSignals();
  if (const int error = pthread_sigmask(SIG_BLOCK, &set, nullptr)) {
    throw std::system_error(error, std::generic_category(), "cannot block SIGINT and SIGTERM");
  }
  descriptor_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (descriptor_ < 0) {
    throw std::system_error(errno, std::generic_category(), "cannot read SIGINT and SIGTERM");
  }
}

EndSignals::~EndSignals() {
  close(descriptor_);
}

bool EndSignals::Requested() {
  // Always drain what arrived, so that the descriptor is readable only for news.
  signalfd_siginfo info;
  while (read(descriptor_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    requested_ = true;
  }
  return requested_;
}

void CloseFltkWindowsOnEndSignal(EndSignals& signals) {
  Fl::add_fd(signals.Descriptor(), HideAllWindows, &signals);
}

}  // namespace platform
