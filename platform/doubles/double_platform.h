#pragma once

#include <filesystem>

#include "platform/doubles/recorded_dialogs.h"
#include "platform/doubles/recorded_launcher.h"
#include "platform/doubles/recorded_rumble.h"
#include "platform/doubles/recorded_sound.h"
#include "platform/doubles/scripted_clock.h"
#include "platform/doubles/scripted_devices.h"
#include "platform/doubles/scripted_keyboard.h"
#include "platform/doubles/scripted_random.h"
#include "platform/doubles/window_double.h"
#include "platform/platform.h"

namespace platform {

// Every service as a double, for whole-game tests without a display or sound card.
// `program_directory` is where the game finds its art and sound files (the build's bin folder).
class DoublePlatform {
 public:
  explicit DoublePlatform(const std::filesystem::path& program_directory)
      : sound([this] { return clock.Now(); }),
        devices(window),
        services_{clock,   keyboard, sound,  dialogs, window,
                  devices, launcher, random, rumble,  program_directory} {}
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
