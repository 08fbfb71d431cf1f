#include "platform/real_platform.h"

namespace platform {

RealPlatform::RealPlatform(const std::filesystem::path& program_directory,
                           const DeviceFactoryMaker& make_devices)
    : window_(program_directory),
      dialogs_(window_.NativeId()),
      devices_(make_devices(window_)),
      services_{clock_,    keyboard_, sound_,  dialogs_,         window_,
                *devices_, launcher_, random_, program_directory} {}

std::filesystem::path ProgramDirectory() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace platform
