// The game on a web page. The page hands over what its address asks for as the desktop game's
// command line: nothing (play), "--replay NAME" or "--timedemo NAME", where NAME is demo, last,
// best, current, previous, or a replay file the page has fetched into /fetched.
#include <emscripten.h>

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/shell/command_line.h"
#include "game/shell/run_session.h"
#include "platform/web/web_platform.h"
#include "web/webgl_device_factory.h"

namespace {

// Where the page puts the art, the settings (kept in the browser's local storage) and the
// recorded sessions and kept games (kept in its database by the tab that records).
constexpr char kDataDirectory[] = "/data";
constexpr char kSettingsFile[] = "/settings/pondix.cfg";
constexpr char kReplaysDirectory[] = "/replays";
constexpr char kUnkeptDirectory[] = "/unkept";

constexpr int kUsageExitCode = 2;

// JavaScript of the page: not C++ to format.
// clang-format off
EM_JS(void, PageGameEnded, (int exit_code), { pondixPage.gameEnded(exit_code); });
EM_JS(int, PageRecords, (), { return pondixPage.records() ? 1 : 0; });
// clang-format on

int Run(const std::vector<std::string>& args) {
  const auto parsed = pondix::ParseCommandLine(args);
  if (const auto* reason = std::get_if<std::string>(&parsed)) {
    std::cerr << "pondix: " << *reason << "\n";
    return kUsageExitCode;
  }
  const pondix::CommandLine& line = std::get<pondix::CommandLine>(parsed);
  const bool timed = line.action == pondix::CommandLine::Action::Timedemo;
  const bool playing_back = timed || line.action == pondix::CommandLine::Action::Replay;

  using Drawing = pondix::web::WebGlDeviceFactory::Drawing;
  platform::WebPlatform web(kDataDirectory, kSettingsFile, [timed](platform::WebWindow& window) {
    return std::make_unique<pondix::web::WebGlDeviceFactory>(
        window, timed ? Drawing::AsMade : Drawing::OnAnimationFrames);
  });
  // Only one tab of the page records; the others play into a folder the page never keeps.
  if (!playing_back) {
    return pondix::PlayRecorded(web.Services(),
                                PageRecords() ? kReplaysDirectory : kUnkeptDirectory, std::nullopt);
  }

  auto loaded = pondix::LoadReplay(line.replay, kDataDirectory, kReplaysDirectory);
  if (const auto* reason = std::get_if<std::string>(&loaded)) {
    std::cerr << "pondix: " << *reason << "\n";
    web.Services().dialogs.MessageBox(*reason, "Pondix", platform::MessageIcon::Exclamation);
    return kUsageExitCode;
  }
  const auto mode = timed ? pondix::ReplayPlayer::Mode::Time : pondix::ReplayPlayer::Mode::Watch;
  return pondix::PlayBack(web.Services(), std::get<replay::Replay>(loaded), mode, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  int exit_code = 1;
  try {
    exit_code = Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& e) {
    std::cerr << "pondix: " << e.what() << "\n";
  }
  std::cout.flush();
  PageGameEnded(exit_code);
  return exit_code;
}
