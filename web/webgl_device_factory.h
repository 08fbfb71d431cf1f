#pragma once

#include <emscripten/html5_webgl.h>

#include "platform/platform.h"
#include "platform/web/web_window.h"

namespace pondix::web {

// Makes the game's 3D device on a WebGL 2 context of the page's canvas. Frames are drawn on the
// browser's animation frames (see AnimationFrameRenderer), or, for a timed replay, each as soon as
// the game has made it, giving the browser its turn now and then so the page stays alive.
class WebGlDeviceFactory : public platform::DeviceFactory {
 public:
  enum class Drawing { OnAnimationFrames, AsMade };

  WebGlDeviceFactory(platform::WebWindow& window, Drawing drawing)
      : window_(window), drawing_(drawing) {}

  // Throws rm::Error when the browser offers no WebGL 2.
  std::shared_ptr<rm::Device> CreateDevice(rm::Direct3DRM& d3drm, int32_t width,
                                           int32_t height) override;

 private:
  platform::WebWindow& window_;
  Drawing drawing_;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
  double last_turn_ = 0;  // when the browser last had its turn, for frames drawn as made
};

}  // namespace pondix::web
