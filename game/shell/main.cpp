#include <exception>
#include <iostream>
#include <memory>

#include "game/scene/rm/x_file_import.h"
#include "game/shell/gl_device_factory.h"
#include "game/shell/run_program.h"
#include "platform/real_platform.h"
#include "settings/places.h"

int main() {
  std::unique_ptr<platform::EndSignals> end_signals;
  std::unique_ptr<platform::RealPlatform> real;
  try {
    // First thing: from here on SIGINT and SIGTERM end the program in order (see EndSignals).
    end_signals = std::make_unique<platform::EndSignals>();
    const settings::Places places = settings::PlacesOfThisProgram();
    real = std::make_unique<platform::RealPlatform>(
        places.data_directory, places.settings_file,
        places.helper_directory / rm::kMeshReaderProgram, *end_signals,
        [](platform::SdlWindow& window) {
          return std::make_unique<pondix::GlDeviceFactory>(window);
        });
  } catch (const std::exception& e) {
    std::cerr << "pondix: cannot open the game window: " << e.what() << "\n";
    return 1;
  }
  return pondix::RunProgram(real->Services());
}
