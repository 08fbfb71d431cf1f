/*
 * Builds the desktop services in member order, so that each can use those before it, and gathers
 * them last in `services_`, which dereferences `devices_`: `make_devices` must not return null.
 */
#include "platform/real_platform.h"

namespace platform {

RealPlatform::RealPlatform(const std::filesystem::path& data_directory,
                           const std::filesystem::path& settings_file,
                           const std::filesystem::path& mesh_reader, EndSignals& end_signals,
                           const DeviceFactoryMaker& make_devices)
    : window_(data_directory),
      x_keyboard_(window_.NativeId()),
      keyboard_(x_keyboard_, pads_),
      dialogs_(window_.NativeId()),
      devices_(make_devices(window_)),
      services_{clock_,    keyboard_, sound_, dialogs_,       window_,       *devices_,
                launcher_, random_,   pads_,  data_directory, settings_file, mesh_reader} {
  // The signals are hooked up only once every member is built.
  window_.WatchEndSignals(end_signals);
  CloseFltkWindowsOnEndSignal(end_signals);
}

}  // namespace platform
