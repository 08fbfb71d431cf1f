#pragma once

#include <sys/types.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Starts programs with posix_spawnp: the arguments go to the program as they are, never through
// a shell. A thread waits for each child and reaps it the moment it ends, so no finished child
// lingers as a zombie while the game runs.
class SpawnLauncher : public Launcher {
 public:
  // `opener` is the desktop's program that opens an address in the user's browser. An opener that
  // cannot open the address says so by ending with a failure status; OpenerFailure reports that
  // when it comes within `verdict_time` of the start (an opener still running then is taken to
  // have found a browser).
  explicit SpawnLauncher(std::string opener = "xdg-open",
                         std::chrono::milliseconds verdict_time = std::chrono::seconds(3))
      : opener_(std::move(opener)), verdict_time_(verdict_time) {}
  ~SpawnLauncher() override;
  SpawnLauncher(const SpawnLauncher&) = delete;
  SpawnLauncher& operator=(const SpawnLauncher&) = delete;

  // Starts the opener and returns at once. Throws std::system_error when it cannot be started.
  void OpenWebPage(const std::string& address) override;

  // The failure of an opener that ended with one within the verdict time, naming the opener.
  std::string OpenerFailure() override;

  // Starts `arguments[0]` (looked up in PATH) with these arguments; does not wait. Returns the
  // process id. Throws std::system_error when it cannot be started.
  pid_t Start(const std::vector<std::string>& arguments);

  // Waits for the children started so far and returns their exit statuses (as waitpid gives
  // them) in start order.
  std::vector<int> WaitAll();

 private:
  struct Child {
    pid_t pid;
    std::future<int> status;  // set by the thread that waits for it; none when no thread could
    // An opener whose verdict is still awaited: until when.
    std::optional<std::chrono::steady_clock::time_point> verdict_by;
  };

  // Forgets the children that have ended, reaping those no thread waits for.
  void ForgetFinished();

  std::string opener_;
  std::chrono::milliseconds verdict_time_;
  std::vector<Child> children_;
};

}  // namespace platform
