#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/dialogs/end_signals.h"
#include "platform/dialogs/fltk_dialogs.h"
#include "platform/merged_keyboard.h"
#include "platform/openal_sound.h"
#include "platform/platform.h"
#include "platform/sdl_gamepads.h"
#include "platform/sdl_window.h"
#include "platform/spawn_launcher.h"
#include "platform/system_clock.h"
#include "platform/time_random.h"
#include "platform/x11_keyboard.h"

namespace platform {

// The real services of the game on one desktop: the game window (created hidden), the system
// clock, the X keyboard together with the game controllers (which also rumble), OpenAL sound,
// FLTK dialogs that hand the focus back to the game window, 3D devices on the window, the
// desktop's opener and the time-seeded generator. The device factory belongs to the scene layer
// above this one; `make_devices` builds it on the window.
class RealPlatform {
 public:
  using DeviceFactoryMaker = std::function<std::unique_ptr<DeviceFactory>(SdlWindow&)>;

  // The art lies in `data_directory`, the settings in `settings_file`, the mesh reader program
  // is `mesh_reader`. Throws when the window
  // cannot be created. SIGINT and SIGTERM close the window and any open dialog from then on, as a
  // close request from the system does.
  RealPlatform(const std::filesystem::path& data_directory,
               const std::filesystem::path& settings_file, const std::filesystem::path& mesh_reader,
               EndSignals& end_signals, const DeviceFactoryMaker& make_devices);

  Platform& Services() { return services_; }
  SdlWindow& GameWindow() { return window_; }

 private:
  SdlWindow window_;
  SystemClock clock_;
  X11Keyboard x_keyboard_;
  SdlGamepads pads_;
  MergedKeyboard keyboard_;
  OpenAlSound sound_;
  FltkDialogs dialogs_;
  std::unique_ptr<DeviceFactory> devices_;
  SpawnLauncher launcher_;
  TimeRandom random_;
  Platform services_;
};

}  // namespace platform
