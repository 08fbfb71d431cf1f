#pragma once

#include <cstdint>
#include <filesystem>

#include "game/frame/frame_observer.h"
#include "platform/replay/replay_data.h"
#include "platform/replay/session_recorder.h"

namespace pondix {

// The file names of the session and of the kept games in the replays folder.
inline constexpr char kCurrentReplay[] = "current.replay";
inline constexpr char kLastReplay[] = "last.replay";
inline constexpr char kBestReplay[] = "best.replay";

// True when `candidate` beats `kept`: a higher score, on a tie more energy left, then shorter.
bool BetterGame(const replay::GameSummary& candidate, const replay::GameSummary& kept);

// Records the running session: a checksum of the game state every kCheckFrames frames, written
// out with everything else recorded (so about every second at the usual frame delay), the start
// of every game, and when a game ends (back in the menu after play, however it ended) keeps it as
// the last game in the replays folder, and as the best game when it beats the one kept. A kept
// file that cannot be written is reported on standard error; the game goes on.
class SessionKeeper : public FrameObserver {
 public:
  static constexpr long long kCheckFrames = 50;

  // `replays_directory` empty: no games are kept (the session is still recorded).
  SessionKeeper(replay::SessionRecorder& recorder, std::filesystem::path replays_directory,
                std::string game_version)
      : recorder_(recorder),
        replays_directory_(std::move(replays_directory)),
        game_version_(std::move(game_version)) {}

  void OnStarted(Game&) override {}
  void OnFrame(Game& game, long long frame) override;

  // Ends the recording at the last frame seen.
  void Finish() { recorder_.Finish(last_frame_); }

  long long LastFrame() const { return last_frame_; }

 private:
  void KeepGame(const Game& game, long long frame);

  replay::SessionRecorder& recorder_;
  std::filesystem::path replays_directory_;
  std::string game_version_;
  long long last_frame_ = 0;
  bool playing_ = false;
  long long game_start_ = 0;
};

}  // namespace pondix
