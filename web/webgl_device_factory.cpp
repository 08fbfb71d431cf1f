#include "web/webgl_device_factory.h"

#include <emscripten.h>

#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/error.h"
#include "game/scene/rm/gl_renderer.h"
#include "web/animation_frame_renderer.h"

namespace pondix::web {
namespace {

// Frames drawn as made give the browser a turn at least this often (milliseconds).
constexpr double kLongestWithoutTurn = 16;

// Lets the browser handle its events and show the canvas, without a timer's delay.
// JavaScript of the page: not C++ to format.
// clang-format off
EM_ASYNC_JS(void, GiveBrowserTurn, (), { await pondixPage.yieldTurn(); });
// clang-format on

}  // namespace

std::shared_ptr<rm::Device> WebGlDeviceFactory::CreateDevice(rm::Direct3DRM&, int32_t width,
                                                             int32_t height) {
  if (context_ == 0) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    context_ = emscripten_webgl_create_context("#canvas", &attributes);
    if (context_ <= 0) throw rm::Error("device: this browser offers no WebGL 2");
  }
  if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
    throw rm::Error("device: the WebGL 2 context cannot be made current");
  }
  platform::WebWindow& window = window_;
  if (drawing_ == Drawing::OnAnimationFrames) {
    auto drawing = std::make_unique<rm::GlRenderer>([&window] { window.Present(); });
    return std::make_shared<rm::Device>(
        std::make_unique<AnimationFrameRenderer>(std::move(drawing)), width, height);
  }
  auto present = [this, &window] {
    window.Present();
    const double now = emscripten_get_now();
    if (now - last_turn_ >= kLongestWithoutTurn) {
      GiveBrowserTurn();
      last_turn_ = emscripten_get_now();
    }
  };
  return std::make_shared<rm::Device>(std::make_unique<rm::GlRenderer>(present), width, height);
}

}  // namespace pondix::web
