#include "platform/doubles/recorded_launcher.h"

#include <stdexcept>

namespace platform {

void RecordedLauncher::OpenWebPage(const std::string& address) {
  if (failing_) throw std::runtime_error("launcher double: the opener cannot be started");
  opened_.push_back(address);
}

}  // namespace platform
