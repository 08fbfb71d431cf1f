/*
 * Builds devices of the requested size around a headless renderer, so the scene code runs without
 * a display; the Direct3DRM argument goes unused.
 */
#include "game/shell/verify_services.h"

#include "game/scene/rm/device.h"
#include "game/scene/rm/headless_renderer.h"

namespace pondix {

std::shared_ptr<rm::Device> HeadlessDeviceFactory::CreateDevice(rm::Direct3DRM&, int32_t width,
                                                                int32_t height) {
  return std::make_shared<rm::Device>(std::make_unique<rm::HeadlessRenderer>(), width, height);
}

}  // namespace pondix
