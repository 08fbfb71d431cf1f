#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/doubles/recorded_dialogs.h"
#include "platform/replay/replay_data.h"

namespace replay_test {

// What one frame of a run looked like, as the frame began.
struct FrameSeen {
  std::uint32_t checksum = 0;    // the checksum a replay keeps
  std::uint64_t everything = 0;  // of every other field of the game state too
  std::int16_t mode = 0;
  std::int64_t key_reads = 0;  // reads of the keyboard before this frame
  bool squashing = false;
  bool sinking = false;
  std::int32_t score = 0;
  std::int32_t energy = 0;
  float frog_z = 0;
  bool operator==(const FrameSeen&) const = default;
};

// Who plays a recorded session.
enum class Player {
  Restless,  // the long run's bot: hops about, dies every way, escapes, plays the prompt
  Winner,    // plays one game to win it, then quits
};

struct SessionCase {
  const char* name;
  Player player;
  std::uint32_t bot_seed;            // the restless bot's choices
  std::uint32_t first_seed;          // the generator's seeds are first_seed, first_seed + 1, ...
  int minutes;                       // of game time before the restless bot quits
  std::vector<std::string> answers;  // the cheat prompt's answers, in rotation
  bool first_game_only = false;      // the restless bot quits once its first game has ended
};

struct Run {
  int exit_code = -1;
  std::vector<FrameSeen> frames;
  std::vector<platform::ShownDialog> dialogs;
  int64_t escapes = 0;
  int64_t prompts = 0;
};

// What happened over a run, told from its frames.
struct Happened {
  bool squashed = false;  // run over on the road
  bool drowned = false;
  bool hedged = false;  // caught in the hedge
  bool stung = false;   // any other death
  bool won = false;
  bool lost = false;
};
Happened WhatHappened(const Run& run);

struct Recording {
  Run run;
  std::string bytes;           // the session's file
  std::filesystem::path file;  // where it was recorded
};

// Plays `session` on the platform doubles with the real game and records it, as the game does, in
// the first free session file of `replays_directory`; finished games are kept there.
Recording RecordSession(const SessionCase& session, const std::filesystem::path& replays_directory);

// Plays `bytes` back on the platform doubles (watching, so the menu before the first game is
// skipped), frame by frame against the recording's checksums.
Run PlayBackSession(const std::string& bytes);

}  // namespace replay_test
