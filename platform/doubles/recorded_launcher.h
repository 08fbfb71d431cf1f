#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Records the addresses it is asked to open; can fail as a missing opener would.
class RecordedLauncher : public Launcher {
 public:
  void OpenWebPage(const std::string& address) override;

  void SetFailing(bool failing) { failing_ = failing; }
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  bool failing_ = false;
  std::vector<std::string> opened_;
};

}  // namespace platform
