// The device that draws through OpenGL, apart from the rest of the scene layer so that programs
// without a display (the recording check) link no GL.
#include <memory>
#include <utility>

#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/gl_renderer.h"

namespace rm {

std::shared_ptr<Device> Direct3DRM::CreateDeviceFromClipper(Device::Present present, int width,
                                                            int height) {
  return std::make_shared<Device>(std::make_unique<GlRenderer>(std::move(present)), width, height);
}

}  // namespace rm
