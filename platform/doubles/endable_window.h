#pragma once

#include <functional>
#include <utility>

#include "platform/headless_window.h"

namespace platform {

// A headless window the system asks to close when `end_requested` says so (SIGINT, SIGTERM).
class EndableWindow : public HeadlessWindow {
 public:
  explicit EndableWindow(std::function<bool()> end_requested)
      : end_requested_(std::move(end_requested)) {}
  bool DoEvents() override { return end_requested_(); }

 private:
  std::function<bool()> end_requested_;
};

}  // namespace platform
