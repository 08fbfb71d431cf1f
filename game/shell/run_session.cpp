/*
 * Puts together the services a session runs on, runs the game on them and turns the way it ended
 * into an exit code. Recording wraps the real keyboard, random source and dialogs so that what
 * passes through them is written down; playback puts the recording in their place. PlayBack and
 * Verify differ only in the Stage they build and the mode they choose, and both hand it to
 * PlayOnStage. LoadReplay comes before either of them, turning a name from the player into a
 * replay or into a sentence that explains the failure.
 */
#include "game/shell/run_session.h"

#include <exception>
#include <iostream>
#include <system_error>

#include "game/doubles/scripted_devices.h"
#include "game/play/cheat_codes.h"
#include "game/shell/game_version.h"
#include "game/shell/kept_games.h"
#include "game/shell/run_program.h"
#include "game/shell/watched_window.h"
#include "platform/doubles/endable_window.h"
#include "platform/doubles/nap_clock.h"
#include "platform/doubles/silent_dialogs.h"
#include "platform/headless_window.h"
#include "platform/replay/recording_services.h"
#include "platform/replay/replay_reader.h"
#include "platform/replay/replay_services.h"
#include "platform/replay/session_recorder.h"
#include "platform/replay/session_slot.h"
#include "settings/places.h"
#include "settings/replace_file.h"

namespace pondix {
namespace {

constexpr char kDemoReplay[] = "demo.replay";

// A name the player can give, the file it stands for in the replays folder, and the sentence shown
// when that file does not exist.
struct KeptName {
  const char* name;
  const char* file;
  const char* missing;
};
// ReplayFileFor and LoadReplay both search this table, so a new row gives a name its file and its
// message together. "demo" is not here because its file lies in the data folder.
constexpr KeptName kKeptNames[] = {
    {"last", kLastReplay, "No game has been kept yet: the last game is kept when a game ends."},
    {"best", kBestReplay, "No best game has been kept yet: it is kept when a game ends."},
    {"current", kCurrentReplay, "No session has been recorded yet."},
    {"previous", kPreviousReplay, "No session before the last one has been recorded yet."},
};

}  // namespace

int PlayRecorded(platform::Platform& real, const std::filesystem::path& replays_directory,
                 const std::optional<std::filesystem::path>& record_file,
                 const std::function<bool()>& end_requested) {
  // Declared before the slot's user, the wrappers and the keeper that refer to it, so it is
  // destroyed after them.
  replay::SessionRecorder recorder(GameVersion());
  // The folder has to exist before the slot below can hold a file in it.
  settings::MakePrivateFolders(replays_directory);
  // A file of this copy's own, held while it runs; the session before moves to "previous".
  const replay::SessionSlot slot(replays_directory);
  recorder.AddSessionFile(slot);
  // The player asked for this file: without it the session is not played.
  if (record_file && !recorder.AddFile(*record_file)) {
    real.dialogs.MessageBox("The session cannot be recorded in " + record_file->string() + ".",
                            "Pondix", platform::MessageIcon::Exclamation);
    return kRecordFileExitCode;
  }

  replay::RecordingKeyboard keyboard(real.keyboard, recorder);
  replay::RecordingRandom random(recorder);
  replay::RecordingDialogs dialogs(real.dialogs, recorder, AnswerKept);
  // The values are matched to Platform's members by position, so their order must follow its
  // declaration. Services that are not wrapped are passed on as they are.
  platform::Platform recorded{
      real.clock,         keyboard,        real.sound, dialogs,     real.window,
      real.devices,       real.launcher,   random,     real.rumble, real.data_directory,
      real.settings_file, real.mesh_reader};
  SessionKeeper keeper(recorder, random, replays_directory, GameVersion());
  const int exit_code = RunProgram(recorded, &keeper);
  // Called once the game is over, so that a game kept at the very end is waited for too; the exit
  // code is already fixed by then.
  keeper.Finish(end_requested);
  return exit_code;
}

// A failure keeps its own code. A game that ends with 0 at frame 640 of a 900-frame recording,
// with neither Escape nor a close request, is reported at frame 640 and gives 2.
int PlaybackExitCode(const ReplayPlayer& player, bool close_asked, int exit_code,
                     platform::Dialogs& dialogs) {
  // The game quit by itself before the recording's end: it did not do what was recorded.
  if (exit_code != 0 || !player.EndedEarly(close_asked)) return exit_code;
  const std::string message = OutOfStepMessage(player.LastFramePlayed());
  std::cerr << "pondix: " << message << "\n";
  dialogs.MessageBox(message, "Pondix", platform::MessageIcon::Exclamation);
  return kReplayOutOfStepExitCode;
}

namespace {

// Where a recording is played: every service but those the recording stands in for.
struct Stage {
  // The services are references, so whoever builds a Stage must keep them alive until PlayOnStage
  // returns; the paths are copies.
  platform::Clock& clock;
  platform::Sound& sound;
  platform::Dialogs& dialogs;
  platform::Window& window;
  platform::DeviceFactory& devices;
  platform::Rumble& rumble;
  std::filesystem::path data_directory;
  std::filesystem::path settings_file;
  std::filesystem::path mesh_reader;
};

// Runs the recording to its end and reports on it. The game reads its keys from the recording,
// while `escape_keyboard` goes to the player alone, so the Escape that stops a playback never
// reaches the game as a key.
int PlayOnStage(const Stage& stage, platform::Keyboard* escape_keyboard,
                const replay::Replay& replay, ReplayPlayer::Mode mode, std::ostream& figures,
                FramePicture* picture = nullptr, CheckFindings* findings = nullptr) {
  replay::ReplayKeyboard keyboard(replay);
  replay::ReplayRandom random(replay);
  replay::ReplayDialogs dialogs(stage.dialogs, replay);
  // A playback opens nothing outside the game, whatever the recorded keys choose.
  replay::NoLauncher launcher;
  WatchedWindow window(stage.window);
  platform::Platform played{
      stage.clock,         keyboard,         stage.sound, dialogs,      window,
      stage.devices,       launcher,         random,      stage.rumble, stage.data_directory,
      stage.settings_file, stage.mesh_reader};
  ReplayPlayer player(replay, random, dialogs, escape_keyboard, mode);
  player.TakePicture(picture);
  const int exit_code =
      PlaybackExitCode(player, window.CloseAsked(), RunProgram(played, &player), stage.dialogs);
  // Filled in before the returns below, so the caller also learns how far a failed check came.
  if (findings != nullptr) *findings = {player.LastFramePlayed(), player.BestGame()};
  // The departure has already been reported, so no figures or closing line follow it.
  if (exit_code == kReplayOutOfStepExitCode) return exit_code;
  // A check stopped before its end (the program told to end) has not shown that it holds.
  if (mode == ReplayPlayer::Mode::Verify && exit_code == 0 && !player.Finished()) {
    std::cerr << "pondix: the check was stopped at frame " << player.LastFramePlayed()
              << ", before the recording's end\n";
    return 1;
  }
  // Escape also ends with 0, so a timed run cut short still prints the figures of the frames it
  // played, but not the closing line below.
  if (mode == ReplayPlayer::Mode::Time && exit_code == 0) PrintFigures(figures, player.Measured());
  if (player.Finished()) {
    figures << "replay ended at frame " << player.FinalFrame() << ": score " << player.FinalScore()
            << ", energy " << player.FinalEnergy() << "\n";
  }
  return exit_code;
}

}  // namespace

int PlayBack(platform::Platform& real, const replay::Replay& replay, ReplayPlayer::Mode mode,
             std::ostream& figures, FramePicture* picture) {
  const bool timed = mode == ReplayPlayer::Mode::Time;
  // Made in every mode but used only for timing, where sound and rumble would add their own cost
  // to the frame times.
  replay::SilentSound silence;
  replay::NoRumble still;
  // The casts give both arms of each choice the base type, so the result is a reference to one of
  // the two services and nothing is copied.
  const Stage stage{
      real.clock,          timed ? static_cast<platform::Sound&>(silence) : real.sound,
      real.dialogs,        real.window,
      real.devices,        timed ? static_cast<platform::Rumble&>(still) : real.rumble,
      real.data_directory, real.settings_file,
      real.mesh_reader};
  return PlayOnStage(stage, &real.keyboard, replay, mode, figures, picture);
}

int Verify(const replay::Replay& replay, const std::filesystem::path& data_directory,
           const std::filesystem::path& mesh_reader, std::ostream& out,
           const std::function<bool()>& end_requested, CheckFindings* findings) {
  // The doubles the tests play on: nothing shown, nothing heard, and time that passes only when
  // the game waits for it, so the game runs as fast as its rules do.
  platform::NapClock clock;
  replay::SilentSound silence;
  platform::SilentDialogs dialogs;
  // The window comes before the device factory, which is built on it.
  platform::EndableWindow window(end_requested);
  platform::ScriptedDeviceFactory devices(window);
  replay::NoRumble still;
  // The rules read no setting: the defaults, in memory (an empty settings file), so that a check
  // writes no file anywhere.
  const Stage stage{clock, silence,        dialogs, window,     devices,
                    still, data_directory, {},      mesh_reader};
  // With no keyboard for Escape, EscapeHeld answers false at every frame.
  return PlayOnStage(stage, nullptr, replay, ReplayPlayer::Mode::Verify, out, nullptr, findings);
}

// The fixed names win over files of the same name: "best" is the kept game even if the current
// folder has a file called best, which can still be reached as "./best".
std::filesystem::path ReplayFileFor(const std::string& name,
                                    const std::filesystem::path& data_directory,
                                    const std::filesystem::path& replays_directory) {
  for (const KeptName& kept : kKeptNames) {
    if (name == kept.name) return replays_directory / kept.file;
  }
  if (name == "demo") return data_directory / kDemoReplay;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(name, error);
  // On an error the path returned by absolute is empty, so the name is used as it was given.
  return error ? std::filesystem::path(name) : absolute;
}

std::variant<replay::Replay, std::string> LoadReplay(
    const std::string& name, const std::filesystem::path& data_directory,
    const std::filesystem::path& replays_directory) {
  const std::filesystem::path file = ReplayFileFor(name, data_directory, replays_directory);
  std::error_code error;
  for (const KeptName& kept : kKeptNames) {
    // With the error code, exists does not throw: a file whose state cannot be read counts as
    // missing and gets the same sentence. A missing demo or named file is left to the reader
    // below.
    if (name == kept.name && !std::filesystem::exists(file, error))
      return std::string(kept.missing);
  }
  try {
    // Only a ReplayError becomes a sentence for the player; another exception passes through to
    // the caller.
    return replay::ReadReplayFile(file, GameVersion());
  } catch (const replay::ReplayError& e) {
    return file.string() + ": " + e.what();
  }
}

}  // namespace pondix
