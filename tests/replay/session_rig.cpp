/*
 * Runs the real game on simulated devices, once with a bot at the keyboard while its input is
 * recorded, and once with the input fed from a recording. In both runs a frame observer stores a
 * snapshot as a frame begins and then passes the frame on to the recorder's keeper or the replay
 * player. Both runs yield the same kind of frame list, so a caller can compare them element by
 * element. The wrappers hold references to one another, so the objects are built from the inside
 * out and stay on the stack until the run ends. A last helper works out deaths and game results
 * from the snapshots alone.
 */
#include "session_rig.h"

#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>

#include "game/doubles/scripted_devices.h"
#include "game/frame/loop_switch.h"
#include "game/frame/state_checksum.h"
#include "game/game.h"
#include "game/play/cheat_codes.h"
#include "game/shell/game_version.h"
#include "game/shell/kept_games.h"
#include "game/shell/replay_player.h"
#include "game/shell/run_program.h"
#include "game/shell/run_session.h"
#include "platform/doubles/quiet_window.h"
#include "platform/replay/recording_services.h"
#include "platform/replay/replay_reader.h"
#include "platform/replay/replay_services.h"
#include "platform/replay/session_slot.h"
#include "player_bot.h"
#include "quiet_services.h"
#include "winning_bot.h"

namespace replay_test {
namespace {

// Counts the reads of the keyboard it passes on.
class CountingKeyboard : public platform::Keyboard {
 public:
  explicit CountingKeyboard(platform::Keyboard& inner) : inner_(inner) {}
  void Acquire() override { inner_.Acquire(); }
  void GetDeviceState(platform::KeyState& keys) override {
    ++reads;
    inner_.GetDeviceState(keys);
  }
  // FrameNotes reads this through a pointer while the game runs, so the keyboard has to outlive
  // the observer.
  std::int64_t reads = 0;

 private:
  platform::Keyboard& inner_;
};

// A digest of every field of the game state, the checksum's and all the others.
std::uint64_t WholeState(const pondix::Game& game) {
  const pondix::GameState& s = game.state;
  std::uint64_t hash = 1469598103934665603ull;
  // Hashes the raw bytes of a value, an array as a whole, so floats must match bit for bit: 0.0
  // and -0.0 give different digests. Fields added here should have no padding and hold no
  // pointers, or equal states could hash differently. The order of the calls matters too.
  const auto add = [&hash](const auto& value) {
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  };
  // The draw count is passed as 0 so that this digest depends on the state alone; the draws enter
  // through the separate checksum in OnFrame.
  add(pondix::StateChecksum(game, 0));
  add(s.HopDirection), add(s.DebugDisplay), add(s.Squashing), add(s.Sinking);
  add(s.AnimAngle), add(s.VehicleSpeeds), add(s.LogSpeeds), add(s.BushGap);
  add(s.FishTick), add(s.FishCel), add(s.BeeWing), add(s.AppleBeeWing), add(s.FlyWing);
  add(s.BeeFlap), add(s.AppleBeeFlap), add(s.FlyFlap), add(s.FlyTurnClock);
  add(s.FlyAway), add(s.FlyAwayClock), add(s.FlyToggle);
  add(s.CameraView), add(s.MenuChoice), add(s.SelectorY), add(s.CausticTick), add(s.CausticIndex);
  add(s.KeyState);
  return hash;
}

// Notes every frame, then hands it on; `each_frame` runs first (to tell a bot to finish).
class FrameNotes : public pondix::FrameObserver {
 public:
  FrameNotes(pondix::FrameObserver& inner, const std::int64_t* key_reads,
             std::function<std::uint64_t()> draws)
      : inner_(inner), key_reads_(key_reads), draws_(std::move(draws)) {}
  void OnStarted(pondix::Game& game) override { inner_.OnStarted(game); }
  void OnFrame(pondix::Game& game, long long frame) override {
    // Runs before the snapshot, so that whatever the hook changes in the game is already part of
    // the noted frame.
    if (each_frame) each_frame(game);
    const pondix::GameState& s = game.state;
    frames.push_back({pondix::StateChecksum(game, draws_()), WholeState(game), s.GameMode,
                      key_reads_ ? *key_reads_ : 0, s.Squashing != 0, s.Sinking != 0, s.Score,
                      s.Energy, s.FrogPos.z});
    // Comes last so that a frame at which the inner observer stops the run is still in the list: a
    // playback stopped at frame 120 leaves 120 entries.
    inner_.OnFrame(game, frame);
  }
  // Optional; a playback leaves it empty.
  std::function<void(pondix::Game&)> each_frame;
  std::vector<FrameSeen> frames;

 private:
  pondix::FrameObserver& inner_;
  const std::int64_t* key_reads_;
  std::function<std::uint64_t()> draws_;
};

// Declaration order matters: the sound is built on the clock and the devices on the window, so
// those two must come first.
struct Doubles {
  longrun::SimulatedClock clock;
  longrun::SilentSound sound{clock};
  platform::QuietWindow window;
  platform::ScriptedDeviceFactory devices{window};
  longrun::CountingLauncher launcher;
  longrun::CountingRumble rumble;
};

int RunToEnd(platform::Platform& services, pondix::FrameObserver& observer) {
  return pondix::RunProgram(services, &observer);
}

}  // namespace

Recording RecordSession(const SessionCase& session,
                        const std::filesystem::path& replays_directory) {
  Doubles doubles;
  longrun::PlayerBot restless(session.bot_seed);
  WinningBot winner;
  platform::Keyboard& bot = session.player == Player::Restless
                                ? static_cast<platform::Keyboard&>(restless)
                                : static_cast<platform::Keyboard&>(winner);
  // Sits beneath the recording keyboard here but on top of the replayed one in a playback. The
  // counts are part of the frame comparison, so both chains must read once for each read by the
  // game.
  CountingKeyboard counted(bot);
  longrun::CheatDialogs answers(session.answers);

  replay::SessionRecorder recorder(pondix::GameVersion());
  // As the game does: a file of this session's own in the folder.
  const replay::SessionSlot slot(replays_directory);
  recorder.AddSessionFile(slot);
  replay::RecordingKeyboard keyboard(counted, recorder);
  std::uint32_t next_seed = session.first_seed;
  // Hands out consecutive seeds: a first_seed of 7000 gives 7000, 7001, 7002. The counter is
  // captured by reference and must live as long as the generator.
  replay::RecordingRandom random(recorder, [&next_seed] { return next_seed++; });
  replay::RecordingDialogs dialogs(answers, recorder, pondix::AnswerKept);
  platform::Platform services{doubles.clock,
                              keyboard,
                              doubles.sound,
                              dialogs,
                              doubles.window,
                              doubles.devices,
                              doubles.launcher,
                              random,
                              doubles.rumble,
                              PONDIX_BIN_DIR,
                              replays_directory / "pondix.cfg",
                              PONDIX_MESH_READER};
  pondix::SessionKeeper keeper(recorder, random, replays_directory, pondix::GameVersion());
  FrameNotes notes(keeper, &counted.reads, [&random] { return random.Draws(); });

  pondix::Game* attached = nullptr;
  // Simulated milliseconds: 3 minutes give 180000. It is compared with the clock's own reading,
  // not with the time since the run began.
  const int64_t finish_at = session.minutes * 60'000LL;
  notes.each_frame = [&](pondix::Game& game) {
    // The bots are attached on the first frame, and again whenever the game object's address
    // changes, so they don't go on looking at an earlier one.
    if (attached != &game) {
      restless.Attach(game.state);
      winner.Attach(game);
      attached = &game;
    }
    // Called again on every later frame until the run ends, so Finish must bear repeated calls.
    if (doubles.clock.Now() > finish_at) restless.Finish();
    if (session.first_game_only && restless.Counts().games > 0 &&
        game.state.GameMode == pondix::kModeMenu) {
      restless.Finish();
    }
  };

  Recording out;
  out.run.exit_code = RunToEnd(services, notes);
  keeper.Finish();
  out.run.frames = std::move(notes.frames);
  // Taken from the restless bot even when the winner played, so it says nothing about the winner's
  // own escapes.
  out.run.escapes = restless.Counts().escapes;
  out.run.prompts = answers.Prompts();
  out.bytes = recorder.Bytes();
  // The path stays empty when the slot has no file.
  if (slot.File()) out.file = *slot.File();
  return out;
}

Run PlayBackSession(const std::string& bytes) {
  const replay::Replay replay = replay::ReadReplay(bytes, pondix::GameVersion());
  Doubles doubles;
  platform::RecordedDialogs shown;
  replay::ReplayKeyboard replayed_keys(replay);
  CountingKeyboard keyboard(replayed_keys);
  replay::ReplayRandom random(replay);
  replay::ReplayDialogs dialogs(shown, replay);
  replay::NoLauncher launcher;
  // The process id keeps playbacks in parallel processes from sharing a settings file. Playbacks
  // within one process reuse the name, so the file is removed after the run.
  const std::filesystem::path settings =
      std::filesystem::temp_directory_path() /
      ("pondix-replay-playback-" + std::to_string(getpid()) + ".cfg");
  platform::Platform services{doubles.clock,  keyboard,        doubles.sound, dialogs,
                              doubles.window, doubles.devices, launcher,      random,
                              doubles.rumble, PONDIX_BIN_DIR,  settings,      PONDIX_MESH_READER};
  pondix::ReplayPlayer player(replay, random, dialogs, nullptr, pondix::ReplayPlayer::Mode::Watch);
  FrameNotes notes(player, &keyboard.reads, [&random] { return random.Draws(); });

  Run out;
  // The whole run takes place while the arguments are evaluated, before PlaybackExitCode is
  // entered. The dialogs are copied only afterwards, so a message shown at either stage is
  // included.
  out.exit_code = pondix::PlaybackExitCode(player, false, RunToEnd(services, notes), shown);
  out.frames = std::move(notes.frames);
  out.dialogs = shown.Shown();
  std::filesystem::remove(settings);
  return out;
}

Happened WhatHappened(const Run& run) {
  constexpr float kHedgeZ = -24.3f;
  Happened seen;
  // Compares neighbouring frames, so a run of no frames or one frame reports nothing.
  for (std::size_t i = 1; i < run.frames.size(); ++i) {
    const FrameSeen& before = run.frames[i - 1];
    const FrameSeen& now = run.frames[i];
    if (now.energy < before.energy) {
      // The death's own frame loop ran just before its energy went.
      if (before.squashing) {
        seen.squashed = true;
      } else if (before.sinking) {
        // The z test below accepts positions strictly between -26.8 and -21.8, and is reached only
        // if the frog was neither squashed nor sinking.
        seen.drowned = true;
      } else if (before.frog_z < kHedgeZ + 2.5f && before.frog_z > kHedgeZ - 2.5f) {
        seen.hedged = true;
      } else {
        seen.stung = true;
      }
    }
    // A game's end is the step from playing to the menu. Leaving early with score 40 and energy 30
    // counts as neither won nor lost, while the two checks are independent and could both hold.
    if (before.mode == pondix::kModePlaying && now.mode == pondix::kModeMenu) {
      if (now.score >= 60) seen.won = true;
      if (now.energy <= 0) seen.lost = true;
    }
  }
  return seen;
}

}  // namespace replay_test
