#pragma once

#include <memory>

#include "game/scene/rm/device.h"
#include "game/scene/rm/frame.h"

namespace rm {

// A rectangle of a device showing a scene from a camera frame. The camera looks along its own +z
// with y up and x to the right. The view's half-height at distance d in front of the camera is
// field * d (field 0.5 by default, a vertical field of view of 2 * atan(0.5), about 53.13
// degrees); its half-width is that times width / height. Front clipping distance 0.5 by default,
// back clipping distance as set (100 by default).
class Viewport {
 public:
  enum ClearFlags : int { kClearTarget = 1, kClearZBuffer = 2, kClearDirtyRects = 4 };

  // Throws rm::Error for a missing device or camera or a rectangle outside the device.
  Viewport(std::shared_ptr<Device> device, std::shared_ptr<Frame> camera, int x, int y, int width,
           int height);

  // Clipping distances and field; throw rm::Error unless 0 < front < back and field > 0.
  void SetBack(float distance);
  void SetFront(float distance);
  void SetField(float field);
  float GetBack() const { return back_; }
  float GetFront() const { return front_; }
  float GetField() const { return field_; }

  // Clears the rectangle: colour (to the background of the camera's scene), depth or both.
  void Clear(int flags);
  // Draws every frame of root's tree with its visuals, lit by the lights hung in that tree.
  void Render(const std::shared_ptr<Frame>& root);

  const std::shared_ptr<Frame>& GetCamera() const { return camera_; }
  void SetCamera(std::shared_ptr<Frame> camera);
  const std::shared_ptr<Device>& GetDevice() const { return device_; }
  int GetX() const { return x_; }
  int GetY() const { return y_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

 private:
  std::shared_ptr<Device> device_;
  std::shared_ptr<Frame> camera_;
  int x_, y_, width_, height_;
  float front_ = 0.5f;
  float back_ = 100.0f;
  float field_ = 0.5f;
};

}  // namespace rm
