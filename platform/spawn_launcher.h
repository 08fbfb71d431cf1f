#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Starts programs with posix_spawnp: the arguments go to the program as they are, never through
// a shell. Children are reaped as they finish, at the next start and when the launcher goes.
class SpawnLauncher : public Launcher {
 public:
  // `opener` is the desktop's program that opens an address in the user's browser.
  explicit SpawnLauncher(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
  ~SpawnLauncher() override;
  SpawnLauncher(const SpawnLauncher&) = delete;
  SpawnLauncher& operator=(const SpawnLauncher&) = delete;

  void OpenWebPage(const std::string& address) override;

  // Starts `arguments[0]` (looked up in PATH) with these arguments; does not wait. Returns the
  // process id. Throws std::system_error when it cannot be started.
  pid_t Start(const std::vector<std::string>& arguments);

  // Waits for the children started so far and returns their exit statuses in start order.
  std::vector<int> WaitAll();

 private:
  void ReapFinished();

  std::string opener_;
  std::vector<pid_t> children_;
};

}  // namespace platform
