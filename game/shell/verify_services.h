#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/headless_window.h"
#include "platform/platform.h"

namespace pondix {

// The services a recording is checked on without a display: nothing is shown, nothing is heard,
// and time passes only when the game waits for it, so the game runs as fast as its rules do.

// Time that moves only when the game naps (at least a millisecond a nap).
class GameTimeClock : public platform::Clock {
 public:
  int32_t TickCount() override { return now_; }
  void Nap(int32_t milliseconds) override { now_ += milliseconds > 0 ? milliseconds : 1; }

 private:
  int32_t now_ = 1000;
};

// 3D devices that walk the scene without drawing it.
class HeadlessDeviceFactory : public platform::DeviceFactory {
 public:
  std::shared_ptr<rm::Device> CreateDevice(rm::Direct3DRM& d3drm, int32_t width,
                                           int32_t height) override;
};

// A headless window the system asks to close when `end_requested` (SIGINT, SIGTERM) says so.
class EndableWindow : public platform::HeadlessWindow {
 public:
  explicit EndableWindow(std::function<bool()> end_requested)
      : end_requested_(std::move(end_requested)) {}
  bool DoEvents() override { return end_requested_(); }

 private:
  std::function<bool()> end_requested_;
};

// No message box opens: what a check can meet (a failed start, a playback out of step) is said on
// standard error where it happens. The cheat prompt answers nothing (a playback answers it from
// the recording).
class NoDialogs : public platform::Dialogs {
 public:
  void MessageBox(const std::string&, const std::string&, platform::MessageIcon) override {}
  std::string InputBox(const std::string&, const std::string&) override { return {}; }
};

}  // namespace pondix
