/*
 * Makes headless devices on the caller's d3drm and keeps the latest one; with a failure text set
 * it throws instead, leaving the count unchanged.
 */
#include "platform/doubles/scripted_devices.h"

#include <stdexcept>

#include "game/scene/rm/direct3drm.h"

namespace platform {

std::shared_ptr<rm::Device> ScriptedDeviceFactory::CreateDevice(rm::Direct3DRM& d3drm,
                                                                int32_t width, int32_t height) {
  if (!failure_.empty()) throw std::runtime_error(failure_);
  last_ = d3drm.CreateHeadlessDevice(width, height);
  ++created_;
  return last_;
}

}  // namespace platform
