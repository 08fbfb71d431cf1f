#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/merged_keyboard.h"
#include "platform/openal_sound.h"
#include "platform/platform.h"
#include "platform/time_random.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_dialogs.h"
#include "platform/web/web_gamepads.h"
#include "platform/web/web_keyboard.h"
#include "platform/web/web_launcher.h"
#include "platform/web/web_window.h"

namespace platform {

// The game's services on a web page: the canvas as its window, the page's clock, keys, touches
// and controllers, OpenAL on Web Audio, the page's dialogs, new tabs for web pages and the
// time-seeded generator. The device factory belongs to the scene layer above this one;
// `make_devices` builds it on the window.
class WebPlatform {
 public:
  using DeviceFactoryMaker = std::function<std::unique_ptr<DeviceFactory>(WebWindow&)>;

  // The art lies in `data_directory`, the settings in `settings_file`.
  WebPlatform(const std::filesystem::path& data_directory,
              const std::filesystem::path& settings_file, const DeviceFactoryMaker& make_devices);

  Platform& Services() { return services_; }

 private:
  WebWindow window_;
  WebClock clock_;
  WebKeyboard page_keys_;
  WebGamepads pads_;
  MergedKeyboard keyboard_;
  OpenAlSound sound_;
  WebDialogs dialogs_;
  std::unique_ptr<DeviceFactory> devices_;
  WebLauncher launcher_;
  TimeRandom random_;
  Platform services_;
};

}  // namespace platform
