/*
 * Runs the program from its arguments to its exit code. Help, version and the board commands
 * return early; the other actions first set up signal handling and the folders, and load a replay
 * if they need one. Verifying then finishes without a window, while playing and playback build the
 * real platform and run on its services.
 */
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/scene/rm/x_file_import.h"
#include "game/shell/board_commands.h"
#include "game/shell/command_line.h"
#include "game/shell/frame_picture.h"
#include "game/shell/game_version.h"
#include "game/shell/gl_device_factory.h"
#include "game/shell/run_session.h"
#include "platform/dialogs/end_signals.h"
#include "platform/dialogs/fltk_dialogs.h"
#include "platform/real_platform.h"
#include "settings/places.h"

namespace {

// Returned for arguments that make no sense and for a replay that can't be loaded; a failed set-up
// returns 1 instead.
constexpr int kUsageExitCode = 2;

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = pondix::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (const auto* reason = std::get_if<std::string>(&parsed)) {
    std::cerr << "pondix: " << *reason << "\nTry 'pondix --help' for more information.\n";
    return kUsageExitCode;
  }
  const pondix::CommandLine& line = std::get<pondix::CommandLine>(parsed);
  if (line.action == pondix::CommandLine::Action::Help) {
    std::cout << pondix::Usage();
    return 0;
  }
  if (line.action == pondix::CommandLine::Action::Version) {
    std::cout << "pondix " << pondix::GameVersion() << "\n";
    return 0;
  }
  if (line.action == pondix::CommandLine::Action::Submit ||
      line.action == pondix::CommandLine::Action::Forget) {
    return pondix::RunBoardCommand(line);
  }
  const bool playing_back = line.action == pondix::CommandLine::Action::Replay ||
                            line.action == pondix::CommandLine::Action::Timedemo;
  const bool verifying = line.action == pondix::CommandLine::Action::Verify;

  // Declared before the platform that is built on it, and so destroyed after it. These locals
  // stand outside the try block because the session runs after it.
  std::unique_ptr<platform::EndSignals> end_signals;
  std::unique_ptr<platform::RealPlatform> real;
  settings::Places places;
  std::unique_ptr<replay::Replay> replay;
  // Tests of a playback's pictures ask for one frame's.
  std::optional<pondix::FramePicture> picture;
  // For other actions the variable is not even read, and picture stays empty.
  if (playing_back) picture = pondix::FramePictureFromEnvironment();
  try {
    // First thing: from here on SIGINT and SIGTERM end the program in order (see EndSignals).
    end_signals = std::make_unique<platform::EndSignals>();
    // Every message box, this program's first ones included, ends on them too.
    platform::CloseFltkWindowsOnEndSignal(*end_signals);
    places = settings::PlacesOfThisProgram();
    if (playing_back || verifying) {
      auto loaded =
          pondix::LoadReplay(line.replay, places.data_directory, places.replays_directory);
      // LoadReplay answers with either a reason or the replay, so past this branch the std::get
      // below can't throw.
      if (const auto* reason = std::get_if<std::string>(&loaded)) {
        std::cerr << "pondix: " << *reason << "\n";
        // Checking needs no display, and shows nothing.
        if (!verifying) {
          platform::FltkDialogs().MessageBox(*reason, "Pondix", platform::MessageIcon::Exclamation);
        }
        return kUsageExitCode;
      }
      replay = std::make_unique<replay::Replay>(std::move(std::get<replay::Replay>(loaded)));
    }
    if (verifying) {
      platform::EndSignals& signals = *end_signals;
      // Returns before RealPlatform is made, which is what lets a check run without a display. The
      // callback lets Verify ask whether an end signal has come.
      return pondix::Verify(*replay, places.data_directory,
                            places.helper_directory / rm::kMeshReaderProgram, std::cout,
                            [&signals] { return signals.Requested(); });
    }
    real = std::make_unique<platform::RealPlatform>(
        places.data_directory, places.settings_file,
        places.helper_directory / rm::kMeshReaderProgram, *end_signals,
        [&picture](platform::SdlWindow& window) {
          // The factory gets the address of the same FramePicture that PlayBack is given below, so
          // a change made through one is seen through the other, and written can be read here at
          // the end.
          return std::make_unique<pondix::GlDeviceFactory>(window, picture ? &*picture : nullptr);
        });
  } catch (const std::exception& e) {
    std::cerr << "pondix: cannot open the game window: " << e.what() << "\n";
    return 1;
  }
  if (!playing_back) {
    std::optional<std::filesystem::path> record;
    // Made absolute now because InitGame later changes the current directory to the data folder:
    // "my.rec" given in /tmp must stay /tmp/my.rec.
    if (line.record) record = std::filesystem::absolute(*line.record);
    platform::EndSignals& signals = *end_signals;
    return pondix::PlayRecorded(real->Services(), places.replays_directory, record,
                                [&signals] { return signals.Requested(); });
  }
  const auto mode = line.action == pondix::CommandLine::Action::Timedemo
                        ? pondix::ReplayPlayer::Mode::Time
                        : pondix::ReplayPlayer::Mode::Watch;
  const int exit_code =
      pondix::PlayBack(real->Services(), *replay, mode, std::cout, picture ? &*picture : nullptr);
  // Reached when the frame was never shown, for example one past the recording's end, or when the
  // file could not be written. It only warns: the exit code stays the playback's own.
  if (picture && !picture->written) {
    std::cerr << "pondix: the picture of frame " << picture->frame << " was not taken\n";
  }
  return exit_code;
}
