/*
 * Makes devices for tests that draw nothing, yet still present each finished frame to the window
 * given to the factory. The devices keep a reference to that window, so it must outlive them.
 */
#include "game/doubles/scripted_devices.h"

#include <stdexcept>

#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/headless_renderer.h"

namespace platform {
namespace {

// Walks the scene without drawing; each finished frame is shown by the window.
class PresentingHeadlessRenderer : public rm::HeadlessRenderer {
 public:
  explicit PresentingHeadlessRenderer(Window& window) : window_(window) {}
  void Present() override { window_.Present(); }

 private:
  Window& window_;
};

}  // namespace

std::shared_ptr<rm::Device> ScriptedDeviceFactory::CreateDevice(rm::Direct3DRM& /*d3drm*/,
                                                                int32_t width, int32_t height) {
  // Thrown before anything changes, so a failed call leaves Created and Last as they were.
  if (!failure_.empty()) throw std::runtime_error(failure_);
  last_ = std::make_shared<rm::Device>(std::make_unique<PresentingHeadlessRenderer>(window_), width,
                                       height);
  ++created_;
  return last_;
}

}  // namespace platform
