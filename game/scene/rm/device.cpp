/*
 * Owns a renderer and keeps the drawing settings and counters beside it. The quality setters here
 * check a value before storing it, so a throw leaves the former one in force. Drawing, showing and
 * reading back are handed to the renderer, and the size fixed at construction sets how much is
 * read.
 */
#include "game/scene/rm/device.h"

#include <string>

#include "game/scene/rm/error.h"
#include "game/scene/rm/renderer.h"

namespace rm {

Device::Device(std::unique_ptr<Renderer> renderer, int width, int height)
    : renderer_(std::move(renderer)), width_(width), height_(height) {
  if (width <= 0 || height <= 0) {
    throw Error("device: size " + std::to_string(width) + " x " + std::to_string(height) +
                " is not a drawable size");
  }
}

Device::~Device() = default;

void Device::SetQuality(int quality) {
  constexpr int kKnownBits = 3 | kLightOn | kFillSolid | kFillWireframe;
  // The two low bits form one number from 0 to 2, so 3 is refused, and so are both fill bits
  // together: 137 passes as 128 + 8 + 1, while 192, being 128 + 64, throws.
  if ((quality & ~kKnownBits) != 0 || (quality & 3) == 3 ||
      (quality & (kFillSolid | kFillWireframe)) == (kFillSolid | kFillWireframe)) {
    throw Error("SetQuality: " + std::to_string(quality) + " is not a shading quality");
  }
  quality_ = quality;
}

void Device::SetTextureQuality(int quality) {
  if (quality != 0 && quality != 1) {
    throw Error("SetTextureQuality: " + std::to_string(quality) +
                " is not a texture quality (0 nearest, 1 bilinear)");
  }
  texture_quality_ = quality;
}

void Device::Flush() {
  renderer_->Flush();
}

void Device::Update() {
  ++stats_.updates;
  renderer_->Present();
}

bool Device::IsHeadless() const {
  return renderer_->Headless();
}

bool Device::ShowsOnItsOwnFrames() const {
  return renderer_->ShowsOnItsOwnFrames();
}

std::vector<std::uint8_t> Device::ReadPixels() const {
  return renderer_->ReadPixels(width_, height_);
}

}  // namespace rm
