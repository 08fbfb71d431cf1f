#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/frame/frame_observer.h"
#include "platform/replay/kept_game_writer.h"
#include "platform/replay/recording_services.h"
#include "platform/replay/replay_data.h"
#include "platform/replay/session_recorder.h"
#include "platform/replay/session_slot.h"

namespace pondix {

using replay::BetterGame;
using replay::kBestReplay;
using replay::kCurrentReplay;
using replay::kLastReplay;
using replay::kPreviousReplay;

// Records the running session: a checksum of the game state every kCheckFrames frames, written
// out with everything else recorded (so about every second at the usual frame delay), the start
// of every game, and when a game ends (back in the menu after play, however it ended) keeps it as
// the last game in the replays folder, and as the best game when it beats the one kept (written
// by a thread of their own). Finish closes the recording with a check of its last frame.
class SessionKeeper : public FrameObserver {
 public:
  static constexpr long long kCheckFrames = replay::kCheckFrames;

  // `replays_directory` empty: no games are kept (the session is still recorded). `random` is
  // the game's generator, whose position the checksums take in.
  SessionKeeper(replay::SessionRecorder& recorder, const replay::RecordingRandom& random,
                std::filesystem::path replays_directory, std::string game_version);

  void OnStarted(Game&) override {}
  void OnFrame(Game& game, long long frame) override;

  // Ends the recording at the last frame seen, and waits for the kept games to be written, or
  // until `give_up` says to leave those still waiting for another copy's lock.
  void Finish(const std::function<bool()>& give_up = {});

  long long LastFrame() const { return last_frame_; }

 private:
  void KeepGame(const Game& game, long long frame);

  replay::SessionRecorder& recorder_;
  const replay::RecordingRandom& random_;
  std::unique_ptr<replay::KeptGameWriter> kept_;
  long long last_frame_ = 0;
  std::uint32_t last_checksum_ = 0;
  bool playing_ = false;
  long long game_start_ = 0;
};

}  // namespace pondix
