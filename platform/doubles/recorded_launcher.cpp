/*
 * Logs each address opened and keeps the scripted failure until it is read once; when set to fail,
 * it throws before logging.
 */
#include "platform/doubles/recorded_launcher.h"

#include <stdexcept>
#include <utility>

namespace platform {

void RecordedLauncher::OpenWebPage(const std::string& address) {
  if (failing_) throw std::runtime_error("launcher double: the opener cannot be started");
  opened_.push_back(address);
  failure_ = failing_later_;
}

std::string RecordedLauncher::OpenerFailure() {
  return std::exchange(failure_, {});
}

}  // namespace platform
