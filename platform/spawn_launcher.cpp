#include "platform/spawn_launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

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

}  // namespace

SpawnLauncher::~SpawnLauncher() {
  ReapFinished();
}

void SpawnLauncher::OpenWebPage(const std::string& address) {
  Start({opener_, address});
}

pid_t SpawnLauncher::Start(const std::vector<std::string>& arguments) {
  ReapFinished();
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
  children_.push_back(child);
  return child;
}

std::vector<int> SpawnLauncher::WaitAll() {
  std::vector<int> statuses;
  for (pid_t child : children_) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    statuses.push_back(status);
  }
  children_.clear();
  return statuses;
}

void SpawnLauncher::ReapFinished() {
  std::erase_if(children_, [](pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) != 0;
  });
}

}  // namespace platform
