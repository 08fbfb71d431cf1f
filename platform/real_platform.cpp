#include "platform/real_platform.h"

namespace platform {

RealPlatform::RealPlatform(const std::filesystem::path& program_directory)
    : window_(program_directory),
      keyboard_(x_keyboard_, pads_),
      dialogs_(window_.NativeId()),
      devices_(window_),
      services_{clock_,   keyboard_, sound_,  dialogs_, window_,
                devices_, launcher_, random_, pads_,    program_directory} {}

std::filesystem::path ProgramDirectory() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace platform
