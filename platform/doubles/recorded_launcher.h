#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// Records the addresses it is asked to open; can fail as a missing opener would, or as an opener
// that starts and then says it found no browser.
class RecordedLauncher : public Launcher {
 public:
  void OpenWebPage(const std::string& address) override;
  std::string OpenerFailure() override;

  void SetFailing(bool failing) { failing_ = failing; }
  // The openers started from now on fail with `why`, which OpenerFailure then reports once.
  void SetFailingLater(std::string why) { failing_later_ = std::move(why); }
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  bool failing_ = false;
  std::string failing_later_;
  std::string failure_;
  std::vector<std::string> opened_;
};

}  // namespace platform
