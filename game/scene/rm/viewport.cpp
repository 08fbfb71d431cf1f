/*
 * Keeps a rectangle, a camera and the view's distances, and turns them into a ViewSetup for the
 * device's renderer at each Clear or Render. The setters refuse bad values before storing them, so
 * a failed call leaves the earlier setting in place and the renderer gets only checked ones.
 */
#include "game/scene/rm/viewport.h"

#include <cmath>
#include <string>

#include "game/scene/rm/error.h"
#include "game/scene/rm/frame_math.h"
#include "game/scene/rm/renderer.h"

namespace rm {

Viewport::Viewport(std::shared_ptr<Device> device, std::shared_ptr<Frame> camera, int x, int y,
                   int width, int height)
    : device_(std::move(device)), x_(x), y_(y), width_(width), height_(height) {
  if (device_ == nullptr) throw Error("CreateViewport: no device");
  SetCamera(std::move(camera));
  // Touching the edge is allowed: x 320 with width 320 fits a device 640 wide.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > device_->GetWidth() ||
      y + height > device_->GetHeight()) {
    throw Error("CreateViewport: rectangle (" + std::to_string(x) + ", " + std::to_string(y) +
                ", " + std::to_string(width) + " x " + std::to_string(height) +
                ") does not fit the device of " + std::to_string(device_->GetWidth()) + " x " +
                std::to_string(device_->GetHeight()));
  }
}

void Viewport::SetCamera(std::shared_ptr<Frame> camera) {
  if (camera == nullptr) throw Error("Viewport: no camera frame");
  camera_ = std::move(camera);
}

void Viewport::SetBack(float distance) {
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  // Each distance is checked against the other's present value, so order matters: from 0.5 and 100
  // to 200 and 500, set the back first, as SetFront(200) would throw.
  if (!(distance > front_) || !std::isfinite(distance)) {
    throw Error("SetBack: " + std::to_string(distance) + " is not beyond the front distance");
  }
  back_ = distance;
}

void Viewport::SetFront(float distance) {
  // Infinity needs no test of its own here, because back_ is always finite.
  if (!(distance > 0) || !(distance < back_)) {
    throw Error("SetFront: " + std::to_string(distance) +
                " is not between 0 and the back distance");
  }
  front_ = distance;
}

void Viewport::SetField(float field) {
  if (!(field > 0) || !std::isfinite(field)) {
    throw Error("SetField: " + std::to_string(field) + " is not a positive field");
  }
  field_ = field;
}

namespace {

ViewSetup Setup(const Viewport& viewport) {
  ViewSetup view;
  view.x = viewport.GetX();
  view.y = viewport.GetY();
  view.width = viewport.GetWidth();
  view.height = viewport.GetHeight();
  view.device_height = viewport.GetDevice()->GetHeight();
  // Worked out anew on each call, so a camera moved since the last one is seen where it stands
  // now.
  view.camera = WorldPlacement(viewport.GetCamera().get());
  view.front = viewport.GetFront();
  view.back = viewport.GetBack();
  view.field = viewport.GetField();
  return view;
}

}  // namespace

void Viewport::Clear(int flags) {
  // 0 to 7 covers every combination of the three flag bits, including none.
  if (flags < 0 || flags > 7) throw Error("Clear: unknown flags " + std::to_string(flags));
  device_->renderer_->Clear(Setup(*this), flags, camera_->GetScene().GetSceneBackground());
}

void Viewport::Render(const std::shared_ptr<Frame>& root) {
  if (root == nullptr) throw Error("Render: no frame to render");
  // Taken from the device at each call, so changed settings apply from the next Render.
  const DrawSettings settings{device_->quality_, device_->texture_quality_, device_->dither_};
  device_->renderer_->Render(Setup(*this), settings, *root, device_->stats_);
  // Counted only after the renderer returns; a Render that throws adds no frame.
  ++device_->stats_.frames_rendered;
}

}  // namespace rm
