#pragma once

#include "game/shell/frame_picture.h"
#include "platform/platform.h"
#include "platform/sdl_window.h"

namespace pondix {

// Makes the game's 3D device on the game window's OpenGL context; each frame the device shows
// is presented by the window.
class GlDeviceFactory : public platform::DeviceFactory {
 public:
  // `picture`, when given, is written when the frame it names is shown.
  explicit GlDeviceFactory(platform::SdlWindow& window, FramePicture* picture = nullptr)
      : window_(window), picture_(picture) {}

  std::shared_ptr<rm::Device> CreateDevice(rm::Direct3DRM& d3drm, int32_t width,
                                           int32_t height) override;

 private:
  platform::SdlWindow& window_;
  FramePicture* picture_;
};

}  // namespace pondix
