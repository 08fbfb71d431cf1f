#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "game/shell/replay_player.h"
#include "platform/platform.h"
#include "platform/replay/replay_data.h"

namespace pondix {

inline constexpr int kRecordFileExitCode = 2;

// Plays the game on `real` as usual and records the session: as the current session in
// `replays_directory` (made private to the user when missing) and, when given, in `record_file`;
// finished games are kept there too. Returns the program's exit code: kRecordFileExitCode, after
// a message box, when `record_file` cannot be made. At the end it waits for the kept games to be
// written, until `end_requested` (SIGINT, SIGTERM) says to give up on those still waiting.
int PlayRecorded(platform::Platform& real, const std::filesystem::path& replays_directory,
                 const std::optional<std::filesystem::path>& record_file,
                 const std::function<bool()>& end_requested = {});

// Shows `replay` on `real`'s window and renderer: with its sound at the normal pace (Watch), or
// without sound and frame waits, printing the figures to `figures` at its end (Time). The keyboard
// and controllers are read only for Escape. A playback that reaches its last frame then says so
// on `figures`, with the score and energy the game had. Returns the program's exit code.
// `picture`, when given, is armed when the frame it names begins.
int PlayBack(platform::Platform& real, const replay::Replay& replay, ReplayPlayer::Mode mode,
             std::ostream& figures, FramePicture* picture = nullptr);

// The exit code of a playback by `player` whose program ended with `exit_code`: a game that
// ended by itself (status 0, not by `close_asked` nor Escape) before the recording's last frame
// left the recording, which is said on standard error and in a message box of `dialogs`, and
// gives kReplayOutOfStepExitCode.
int PlaybackExitCode(const ReplayPlayer& player, bool close_asked, int exit_code,
                     platform::Dialogs& dialogs);

// What checking a recording found, beside its exit code.
struct CheckFindings {
  long long last_frame = 0;  // the last frame played
  // The best game played to its end (score, energy, then fewer frames), if any.
  std::optional<replay::GameSummary> best_game;
};

// Checks `replay` without a window, sound or waits, and without reading or writing any file but
// the art (the settings are the defaults, in memory): plays it as fast as the rules run, says on
// `out` where it ended as PlayBack does, and returns 0 when every check held to its end and
// kReplayOutOfStepExitCode when not (1 when the game could not start, or when `end_requested`
// turned true before the end). `data_directory` holds the art, `mesh_reader` is the mesh reading
// program. `findings`, when given, gets what the check found.
int Verify(
    const replay::Replay& replay, const std::filesystem::path& data_directory,
    const std::filesystem::path& mesh_reader, std::ostream& out,
    const std::function<bool()>& end_requested = [] { return false; },
    CheckFindings* findings = nullptr);

// The file a replay name stands for: "last", "best", "current" and "previous" name the kept files
// in `replays_directory`, "demo" the recording shipped in `data_directory`; anything else is a file
// name, taken from the current folder when relative.
std::filesystem::path ReplayFileFor(const std::string& name,
                                    const std::filesystem::path& data_directory,
                                    const std::filesystem::path& replays_directory);

// Reads the replay named `name` for this version of the game, or gives the sentence that tells
// the player why it cannot be played (naming the file, or saying that no such game was kept).
std::variant<replay::Replay, std::string> LoadReplay(
    const std::string& name, const std::filesystem::path& data_directory,
    const std::filesystem::path& replays_directory);

}  // namespace pondix
