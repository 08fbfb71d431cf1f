#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace replay {

// A file starts with this name, then the format's version (16 bits, little-endian) and the game's
// version (one length byte and the text).
inline constexpr char kFormatName[] = "PONDIXRP";
inline constexpr std::uint16_t kFormatVersion = 2;

// A recording checks the game state at least this often (and at its last frame), so a playback
// that leaves the recorded session is caught within this many frames.
inline constexpr std::int64_t kCheckFrames = 50;

// Limits the reader holds any file to, so that no file can make it (or a playback of it) take
// memory or time without bound. A ten-minute session takes about 12 KB, so the cap holds days of
// play; a recording that reaches it ends there.
inline constexpr std::size_t kMaxFileBytes = 8u << 20;
inline constexpr std::size_t kMaxAnswerBytes = 32;   // longer than any cheat code
inline constexpr std::size_t kMaxAnswers = 100'000;  // each took a player at the prompt
inline constexpr std::int64_t kMaxCount = std::int64_t{1} << 40;  // frames, key reads

// The game's keys change their held state at the key read `read` (counted from 1, the first read
// of the session) to `held`, one bit per key of GameKeys().
struct KeyChange {
  std::int64_t read = 0;
  std::uint16_t held = 0;
};

// The checksum of the game state when frame `frame` begins (frames counted from 1, the first
// return of the frame wait).
struct Checksum {
  std::int64_t frame = 0;
  std::uint32_t value = 0;
};

// How a kept game ended, to choose the best one.
struct GameSummary {
  std::int64_t score = 0;
  std::int64_t energy = 0;
  std::int64_t frames = 0;  // from its start to the menu after it
};

// Everything a session handed the game, and the checks to play it back against.
struct Replay {
  std::string game_version;
  std::vector<std::uint32_t> seeds;        // one for every reseed, in order
  std::vector<KeyChange> keys;             // in order of `read`
  std::vector<std::string> answers;        // the cheat prompt's answers, in order
  std::vector<Checksum> checksums;         // in order of `frame`
  std::vector<std::int64_t> game_starts;   // frames at which play began
  std::optional<std::int64_t> watch_from;  // frame a kept game is watched from
  std::optional<std::int64_t> end_frame;   // the frame a finished recording ends at
  std::optional<GameSummary> summary;      // of a kept game

  // The frame playback ends at: the recorded end, or for a recording cut short (a killed
  // program) the last frame it checked.
  std::int64_t LastFrame() const {
    if (end_frame) return *end_frame;
    return checksums.empty() ? 0 : checksums.back().frame;
  }

  // The frame the player wants to watch from: the kept game's start, else the first game's.
  std::int64_t WatchFrom() const {
    if (watch_from) return *watch_from;
    return game_starts.empty() ? 0 : game_starts.front();
  }
};

}  // namespace replay
