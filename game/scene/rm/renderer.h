#pragma once

#include <cstdint>
#include <vector>

#include "game/scene/rm/device.h"
#include "game/scene/rm/frame.h"
#include "game/scene/rm/frame_math.h"

namespace rm {

// What a viewport asks of its device for one Clear or Render.
struct ViewSetup {
  int x = 0, y = 0, width = 0, height = 0;  // rectangle from the device's top-left corner
  int device_height = 0;
  Placement camera;  // the camera's place in world axes
  float front = 0.5f, back = 100.0f, field = 0.5f;
};

struct DrawSettings {
  int quality = kQualityGouraud;
  int texture_quality = 0;
  bool dither = false;
};

// The drawing behind a device: OpenGL, or a headless walk of the scene.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual bool Headless() const = 0;
  // Whether it shows the frames it was given at times of its own (a browser's animation frames)
  // rather than when Present is called: holding a frame back to even the spacing then only
  // delays it.
  virtual bool ShowsOnItsOwnFrames() const { return false; }
  virtual void Clear(const ViewSetup& view, int flags, const Color& background) = 0;
  virtual void Render(const ViewSetup& view, const DrawSettings& settings, const Frame& root,
                      RenderStats& stats) = 0;
  // Starts drawing what was asked so far, without waiting for it.
  virtual void Flush() = 0;
  virtual void Present() = 0;
  virtual std::vector<std::uint8_t> ReadPixels(int width, int height) const = 0;
};

}  // namespace rm
