#include "game/shell/gl_device_factory.h"

#include "game/scene/rm/direct3drm.h"

namespace pondix {

std::shared_ptr<rm::Device> GlDeviceFactory::CreateDevice(rm::Direct3DRM& d3drm, int32_t width,
                                                          int32_t height) {
  window_.MakeGlCurrent();
  platform::SdlWindow& window = window_;
  return d3drm.CreateDeviceFromClipper([&window] { window.Present(); }, width, height);
}

}  // namespace pondix
