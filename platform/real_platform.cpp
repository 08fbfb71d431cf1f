#include "platform/real_platform.h"

namespace platform {

RealPlatform::RealPlatform(const std::filesystem::path& program_directory, EndSignals& end_signals)
    : window_(program_directory),
      dialogs_(window_.NativeId()),
      devices_(window_),
      services_{clock_,   keyboard_, sound_,  dialogs_,         window_,
                devices_, launcher_, random_, program_directory} {
  window_.WatchEndSignals(end_signals);
  CloseFltkWindowsOnEndSignal(end_signals);
}

std::filesystem::path ProgramDirectory() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace platform
