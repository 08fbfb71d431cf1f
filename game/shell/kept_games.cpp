#include "game/shell/kept_games.h"

#include <exception>
#include <iostream>

#include "game/frame/state_checksum.h"
#include "game/game.h"
#include "platform/replay/replay_reader.h"
#include "settings/replace_file.h"

namespace pondix {

bool BetterGame(const replay::GameSummary& candidate, const replay::GameSummary& kept) {
  if (candidate.score != kept.score) return candidate.score > kept.score;
  if (candidate.energy != kept.energy) return candidate.energy > kept.energy;
  return candidate.frames < kept.frames;
}

void SessionKeeper::OnFrame(Game& game, long long frame) {
  last_frame_ = frame;
  if (frame % kCheckFrames == 0) {
    recorder_.Check(frame, StateChecksum(game));
    recorder_.Flush();
  }
  const bool playing = game.state.GameMode == kModePlaying;
  if (playing && !playing_) {
    game_start_ = frame;
    recorder_.GameStart(frame);
  } else if (!playing && playing_) {
    KeepGame(game, frame);
  }
  playing_ = playing;
}

void SessionKeeper::KeepGame(const Game& game, long long frame) {
  if (replays_directory_.empty()) return;
  const replay::GameSummary summary{game.state.Score, game.state.Energy, frame - game_start_};
  const std::string bytes = recorder_.KeptGame(game_start_, summary, frame);
  try {
    settings::ReplaceFile(replays_directory_ / kLastReplay, bytes);
  } catch (const std::exception& e) {
    std::cerr << "pondix: cannot keep the last game: " << e.what() << "\n";
  }
  bool better = true;
  try {
    const replay::Replay best =
        replay::ReadReplayFile(replays_directory_ / kBestReplay, game_version_);
    if (best.summary) better = BetterGame(summary, *best.summary);
  } catch (const replay::ReplayError&) {
    // No best game yet, or one this version cannot play: this game takes its place.
  }
  if (!better) return;
  try {
    settings::ReplaceFile(replays_directory_ / kBestReplay, bytes);
  } catch (const std::exception& e) {
    std::cerr << "pondix: cannot keep the best game: " << e.what() << "\n";
  }
}

}  // namespace pondix
