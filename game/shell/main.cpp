#include <exception>
#include <iostream>
#include <memory>

#include "game/shell/gl_device_factory.h"
#include "game/shell/run_program.h"
#include "platform/real_platform.h"

int main() {
  std::unique_ptr<platform::RealPlatform> real;
  try {
    real = std::make_unique<platform::RealPlatform>(
        platform::ProgramDirectory(), [](platform::SdlWindow& window) {
          return std::make_unique<pondix::GlDeviceFactory>(window);
        });
  } catch (const std::exception& e) {
    std::cerr << "pondix: cannot open the game window: " << e.what() << "\n";
    return 1;
  }
  return pondix::RunProgram(real->Services());
}
