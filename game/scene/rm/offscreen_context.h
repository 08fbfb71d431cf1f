#pragma once

#include <functional>

struct SDL_Window;

namespace rm {

// A window of its own with a current OpenGL 3.3 core context, for tools and tests that draw
// through a device without the game's window. Throws rm::Error when no context can be made.
class OffscreenContext {
 public:
  // visible: show the window (for screenshots); otherwise it stays hidden.
  OffscreenContext(int width, int height, bool visible);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Swaps the window's buffers: pass it as the device's present function.
  std::function<void()> Presenter();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace rm
