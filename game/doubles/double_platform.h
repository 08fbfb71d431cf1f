#pragma once

#include <filesystem>

#include "game/doubles/scripted_devices.h"
#include "platform/doubles/recorded_dialogs.h"
#include "platform/doubles/recorded_launcher.h"
#include "platform/doubles/recorded_rumble.h"
#include "platform/doubles/recorded_sound.h"
#include "platform/doubles/scripted_clock.h"
#include "platform/doubles/scripted_keyboard.h"
#include "platform/doubles/scripted_random.h"
#include "platform/doubles/window_double.h"
#include "platform/platform.h"

namespace platform {

// Every service as a double, for whole-game tests without a display or sound card.
// `data_directory` is where the game finds its art and sound files (the build's bin folder);
// `settings_file` is its pondix.cfg (beside the art unless given); `mesh_reader` the mesh reader
// program (the build's, unless given).
class DoublePlatform {
 public:
  explicit DoublePlatform(const std::filesystem::path& data_directory)
      : DoublePlatform(data_directory, data_directory / "pondix.cfg") {}
  DoublePlatform(const std::filesystem::path& data_directory,
                 const std::filesystem::path& settings_file,
                 const std::filesystem::path& mesh_reader = PONDIX_MESH_READER)
      : sound([this] { return clock.Now(); }),
        devices(window),
        services_{clock,    keyboard, sound,  dialogs,        window,        devices,
                  launcher, random,   rumble, data_directory, settings_file, mesh_reader} {}
  DoublePlatform(const DoublePlatform&) = delete;
  DoublePlatform& operator=(const DoublePlatform&) = delete;

  Platform& Services() { return services_; }

  ScriptedClock clock;
  ScriptedKeyboard keyboard;
  RecordedSound sound;
  RecordedDialogs dialogs;
  WindowDouble window;
  ScriptedDeviceFactory devices;
  RecordedLauncher launcher;
  ScriptedRandom random;
  RecordedRumble rumble;

 private:
  Platform services_;
};

}  // namespace platform
