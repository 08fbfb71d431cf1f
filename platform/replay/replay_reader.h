#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/replay/replay_data.h"

namespace replay {

inline constexpr char kOtherVersionMessage[] =
    "this replay was recorded by another version of Pondix";

// Why a file cannot be played. what() is a sentence for the player.
class ReplayError : public std::runtime_error {
 public:
  enum class Kind { Unreadable, NotReplay, OtherVersion, Damaged };
  ReplayError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Reads a whole replay. Throws ReplayError when the bytes are not a replay, come from another
// format or game version than `game_version`, or are damaged: cut off inside the header, an
// unknown record, counts that go backwards or beyond the limits, records after the end. A
// recording that simply stops (its program was killed, its disk ran full) is read up to its last
// whole record, and so plays to its last check.
Replay ReadReplay(std::string_view bytes, std::string_view game_version);

// Reads the file `file` (at most kMaxFileBytes) and then as above. Throws ReplayError of kind
// Unreadable, naming the cause, when the file cannot be read or is not a regular file (a folder,
// a named pipe, a device: refused at once, never waited on).
Replay ReadReplayFile(const std::filesystem::path& file, std::string_view game_version);

}  // namespace replay
