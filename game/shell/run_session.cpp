#include "game/shell/run_session.h"

#include <system_error>

#include "game/shell/game_version.h"
#include "game/shell/kept_games.h"
#include "game/shell/run_program.h"
#include "platform/replay/recording_services.h"
#include "platform/replay/replay_reader.h"
#include "platform/replay/replay_services.h"
#include "platform/replay/session_recorder.h"
#include "settings/places.h"

namespace pondix {
namespace {

constexpr char kDemoReplay[] = "demo.replay";

struct KeptName {
  const char* name;
  const char* file;
  const char* missing;
};
constexpr KeptName kKeptNames[] = {
    {"last", kLastReplay, "No game has been kept yet: the last game is kept when a game ends."},
    {"best", kBestReplay, "No best game has been kept yet: it is kept when a game ends."},
    {"current", kCurrentReplay, "No session has been recorded yet."},
};

}  // namespace

int PlayRecorded(platform::Platform& real, const std::filesystem::path& replays_directory,
                 const std::optional<std::filesystem::path>& record_file) {
  replay::SessionRecorder recorder(GameVersion());
  settings::MakePrivateFolders(replays_directory);
  recorder.AddFile(replays_directory / kCurrentReplay);
  // The player asked for this file: without it the session is not played.
  if (record_file && !recorder.AddFile(*record_file)) {
    real.dialogs.MessageBox("The session cannot be recorded in " + record_file->string() + ".",
                            "Pondix", platform::MessageIcon::Exclamation);
    return kRecordFileExitCode;
  }

  replay::RecordingKeyboard keyboard(real.keyboard, recorder);
  replay::RecordingRandom random(recorder);
  replay::RecordingDialogs dialogs(real.dialogs, recorder);
  platform::Platform recorded{
      real.clock,         keyboard,        real.sound, dialogs,     real.window,
      real.devices,       real.launcher,   random,     real.rumble, real.data_directory,
      real.settings_file, real.mesh_reader};
  SessionKeeper keeper(recorder, replays_directory, GameVersion());
  const int exit_code = RunProgram(recorded, &keeper);
  keeper.Finish();
  return exit_code;
}

int PlayBack(platform::Platform& real, const replay::Replay& replay, ReplayPlayer::Mode mode,
             std::ostream& figures) {
  const bool timed = mode == ReplayPlayer::Mode::Time;
  replay::ReplayKeyboard keyboard(replay);
  replay::ReplayRandom random(replay);
  replay::ReplayDialogs dialogs(real.dialogs, replay);
  replay::NoLauncher launcher;
  replay::SilentSound silence;
  replay::NoRumble still;
  platform::Platform played{real.clock,
                            keyboard,
                            timed ? static_cast<platform::Sound&>(silence) : real.sound,
                            dialogs,
                            real.window,
                            real.devices,
                            launcher,
                            random,
                            timed ? static_cast<platform::Rumble&>(still) : real.rumble,
                            real.data_directory,
                            real.settings_file,
                            real.mesh_reader};
  ReplayPlayer player(replay, random, dialogs, &real.keyboard, mode);
  const int exit_code = RunProgram(played, &player);
  if (timed && exit_code == 0) PrintFigures(figures, player.Measured());
  if (player.Finished()) {
    figures << "replay ended at frame " << player.FinalFrame() << ": score " << player.FinalScore()
            << ", energy " << player.FinalEnergy() << "\n";
  }
  return exit_code;
}

std::filesystem::path ReplayFileFor(const std::string& name,
                                    const std::filesystem::path& data_directory,
                                    const std::filesystem::path& replays_directory) {
  for (const KeptName& kept : kKeptNames) {
    if (name == kept.name) return replays_directory / kept.file;
  }
  if (name == "demo") return data_directory / kDemoReplay;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  return error ? std::filesystem::path(name) : absolute;
}

std::variant<replay::Replay, std::string> LoadReplay(
    const std::string& name, const std::filesystem::path& data_directory,
    const std::filesystem::path& replays_directory) {
  const std::filesystem::path file = ReplayFileFor(name, data_directory, replays_directory);
  std::error_code error;
  for (const KeptName& kept : kKeptNames) {
    if (name == kept.name && !std::filesystem::exists(file, error))
      return std::string(kept.missing);
  }
  try {
    return replay::ReadReplayFile(file, GameVersion());
  } catch (const replay::ReplayError& e) {
    return file.string() + ": " + e.what();
  }
}

}  // namespace pondix
