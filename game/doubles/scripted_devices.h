#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {

// Makes headless devices (they walk the scene and count what they would draw, and present each
// frame to the window), or fails as a missing 3D accelerator would.
class ScriptedDeviceFactory : public DeviceFactory {
 public:
  explicit ScriptedDeviceFactory(Window& window) : window_(window) {}

  std::shared_ptr<rm::Device> CreateDevice(rm::Direct3DRM& d3drm, int32_t width,
                                           int32_t height) override;

  // Makes CreateDevice throw std::runtime_error with this cause; empty to succeed again.
  void FailWith(std::string cause) { failure_ = std::move(cause); }

  int Created() const { return created_; }
  const std::shared_ptr<rm::Device>& Last() const { return last_; }

 private:
  Window& window_;
  std::string failure_;
  int created_ = 0;
  std::shared_ptr<rm::Device> last_;
};

}  // namespace platform
