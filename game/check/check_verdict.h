#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/replay/replay_data.h"
#include "platform/replay/replay_reader.h"

namespace pondix {

// Why a recording is refused, as the board reads it.
enum class Refusal { Damaged, Version, OutOfStep, NoGame, Unreadable, Stopped };

// The word the board reads for a refusal: "damaged", "version", "out_of_step", "no_game",
// "unreadable", "stopped".
std::string RefusalWord(Refusal refusal);

// What the check of one recording came to: accepted with its end line and best game, or refused
// with a sentence for the player.
struct CheckVerdict {
  std::optional<Refusal> refusal;
  std::string message;   // refused: the sentence
  std::string end_line;  // accepted: the line `pondix --verify` prints, without its line end
  replay::GameSummary best;
  bool kept = false;  // the recording is a kept game, whose own summary held

  // The one JSON object the check prints: {"version", "end_line", "best", "kept"} when accepted,
  // {"error", "message"} when refused.
  nlohmann::ordered_json ToJson(const std::string& game_version) const;
};

// The verdict on a recording that was read: `exit_code` and `end_output` from the check
// (Verify), `best_game` and `last_frame` what it found, `stopped` whether the program was told
// to end meanwhile, `kept` whether the recording carries a kept game's summary.
CheckVerdict JudgeCheck(int exit_code, const std::string& end_output,
                        const std::optional<replay::GameSummary>& best_game, long long last_frame,
                        bool stopped, bool kept);

// The verdict on a recording the reader refused (`error`), for a check of `game_version`'s rules.
CheckVerdict RefuseUnread(const replay::ReplayError& error, const std::string& game_version);

}  // namespace pondix
