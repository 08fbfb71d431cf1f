#pragma once

#include <filesystem>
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
// a message box, when `record_file` cannot be made.
int PlayRecorded(platform::Platform& real, const std::filesystem::path& replays_directory,
                 const std::optional<std::filesystem::path>& record_file);

// Shows `replay` on `real`'s window and renderer: with its sound at the normal pace (Watch), or
// without sound and frame waits, printing the figures to `figures` at its end (Time). The keyboard
// and controllers are read only for Escape. A playback that reaches its last frame then says so
// on `figures`, with the score and energy the game had. Returns the program's exit code.
int PlayBack(platform::Platform& real, const replay::Replay& replay, ReplayPlayer::Mode mode,
             std::ostream& figures);

// The file a replay name stands for: "last", "best" and "current" name the kept files in
// `replays_directory`, "demo" the recording shipped in `data_directory`; anything else is a file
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
