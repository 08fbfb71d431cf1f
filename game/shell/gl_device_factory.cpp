/*
 * Creates the device with a callback that presents the window and, when a picture is wanted, first
 * saves the armed frame's pixels.
 */
#include "game/shell/gl_device_factory.h"

#include "game/scene/rm/direct3drm.h"

namespace pondix {

std::shared_ptr<rm::Device> GlDeviceFactory::CreateDevice(rm::Direct3DRM& d3drm, int32_t width,
                                                          int32_t height) {
  window_.MakeGlCurrent();
  platform::SdlWindow& window = window_;
  if (picture_ == nullptr) {
    return d3drm.CreateDeviceFromClipper([&window] { window.Present(); }, width, height);
  }
  // The device reads its own back buffer before it is shown.
  auto device = std::make_shared<std::weak_ptr<rm::Device>>();
  FramePicture& picture = *picture_;
  auto made = d3drm.CreateDeviceFromClipper(
      [&window, &picture, device, width, height] {
        if (picture.armed) {
          // Disarmed before writing, so one arming gives one attempt, even a failed one.
          picture.armed = false;
          // The slot is filled after creation; being weak, it doesn't keep the device alive.
          if (const auto shown = device->lock()) {
            picture.written = WritePpm(picture.file, shown->ReadPixels(), width, height);
          }
        }
        window.Present();
      },
      width, height);
  *device = made;
  return made;
}

}  // namespace pondix
