/*
 * Follows the session frame by frame, remembering the latest frame number and checksum, and takes
 * changes of GameMode as the start and end of a game. An ended game's stretch of the recording
 * goes to the writer; Finish comes last, closing the recording with the remembered values.
 */
#include "game/shell/kept_games.h"

#include "game/frame/state_checksum.h"
#include "game/game.h"

namespace pondix {

SessionKeeper::SessionKeeper(replay::SessionRecorder& recorder,
                             const replay::RecordingRandom& random,
                             std::filesystem::path replays_directory, std::string game_version)
    : recorder_(recorder), random_(random) {
  if (!replays_directory.empty()) {
    kept_ = std::make_unique<replay::KeptGameWriter>(std::move(replays_directory),
                                                     std::move(game_version));
  }
}

void SessionKeeper::OnFrame(Game& game, long long frame) {
  last_frame_ = frame;
  // Every frame's, for the last frame of the session or of a game whenever it comes.
  last_checksum_ = StateChecksum(game, random_.Draws());
  if (frame % kCheckFrames == 0) {
    recorder_.Check(frame, last_checksum_);
    recorder_.Flush();
  }
  const bool playing = game.state.GameMode == kModePlaying;
  // playing_ still holds the previous frame's answer here, so each branch runs only on the frame
  // where play begins or ends.
  if (playing && !playing_) {
    game_start_ = frame;
    recorder_.GameStart(frame);
  } else if (!playing && playing_) {
    KeepGame(game, frame);
  }
  playing_ = playing;
}

void SessionKeeper::KeepGame(const Game& game, long long frame) {
  // A recording that reached its longest ended before this game did.
  if (!kept_ || recorder_.Full()) return;
  // A game first seen at frame 120 and over at frame 500 has length 380.
  const replay::GameSummary summary{game.state.Score, game.state.Energy, frame - game_start_};
  kept_->Keep(recorder_.KeptGame(game_start_, summary, frame, last_checksum_), summary);
}

void SessionKeeper::Finish(const std::function<bool()>& give_up) {
  recorder_.Finish(last_frame_, last_checksum_);
  if (kept_) kept_->Wait(give_up);
}

}  // namespace pondix
