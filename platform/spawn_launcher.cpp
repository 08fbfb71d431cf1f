#include "platform/spawn_launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "base/worker_thread.h"

extern char** environ;

namespace platform {
namespace {

// Spawn attributes that start the program with nothing blocked, whatever the calling thread
// blocks at the time.
class ChildSignals {
 public:
  ChildSignals() {
    posix_spawnattr_init(&attributes_);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes_, &mask);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK);
  }
  ~ChildSignals() { posix_spawnattr_destroy(&attributes_); }
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;

  const posix_spawnattr_t* Get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// Waits for the child to end, which reaps it; -1 when it was reaped elsewhere.
int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace

// A child still running when the launcher goes keeps its waiting thread, which reaps it later.
SpawnLauncher::~SpawnLauncher() {
  ForgetFinished();
}

void SpawnLauncher::OpenWebPage(const std::string& address) {
  Start({opener_, address});
  children_.back().verdict_by = std::chrono::steady_clock::now() + verdict_time_;
}

std::string SpawnLauncher::OpenerFailure() {
  const auto now = std::chrono::steady_clock::now();
  for (auto child = children_.begin(); child != children_.end(); ++child) {
    if (!child->verdict_by) continue;
    int status = 0;
    if (child->status.valid()) {
      if (child->status.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        if (now >= *child->verdict_by) child->verdict_by.reset();  // taken to have worked
        continue;
      }
      status = child->status.get();
    } else if (waitpid(child->pid, &status, WNOHANG) == 0) {
      if (now >= *child->verdict_by) child->verdict_by.reset();
      continue;
    }
    children_.erase(child);
    // -1: reaped elsewhere, nothing known of it.
    if (status == -1 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return OpenerFailure();
    const std::string how = WIFEXITED(status)
                                ? "ended with status " + std::to_string(WEXITSTATUS(status))
                                : "was ended by a signal";
    return "\"" + opener_ + "\" " + how;
  }
  return {};
}

pid_t SpawnLauncher::Start(const std::vector<std::string>& arguments) {
  ForgetFinished();
  if (arguments.empty()) throw std::invalid_argument("launcher: no program to start");
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  const ChildSignals signals;
  const int error = posix_spawnp(&child, argv[0], nullptr, signals.Get(), argv.data(), environ);
  if (error != 0) {
    throw std::system_error(error, std::generic_category(),
                            "launcher: cannot start \"" + arguments[0] + "\"");
  }
  auto status = std::make_shared<std::promise<int>>();
  Child started{child, status->get_future(), std::nullopt};
  // The waiting thread may outlive the launcher: a browser started as the opener runs on.
  if (!base::WorkerThread::Detached([child, status] { status->set_value(WaitFor(child)); })) {
    started.status = {};  // no thread to spare: reaped at the next start or WaitAll instead
  }
  children_.push_back(std::move(started));
  return child;
}

std::vector<int> SpawnLauncher::WaitAll() {
  std::vector<int> statuses;
  for (Child& child : children_) {
    statuses.push_back(child.status.valid() ? child.status.get() : WaitFor(child.pid));
  }
  children_.clear();
  return statuses;
}

void SpawnLauncher::ForgetFinished() {
  std::erase_if(children_, [](Child& child) {
    if (child.verdict_by) return false;  // its verdict is still to be taken
    if (child.status.valid()) {
      return child.status.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    int status = 0;
    return waitpid(child.pid, &status, WNOHANG) != 0;
  });
}

}  // namespace platform
