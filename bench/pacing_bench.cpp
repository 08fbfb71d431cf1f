// How steadily frames are shown: the real game (its window, clock, keyboard, sound and GL device,
// its session recorded and its games kept as the game does) or a reference program with the same
// pacing loop and a fixed amount of drawing, each recording the time every frame is swapped onto
// the screen. The game stays MENU seconds in the menu after its first frame, then plays for PLAY
// seconds as a scripted player who gets the frog run over and drowned again and again (back into
// play after each ending). The reference draws MENU_DRAWS full-window textured quads a frame for
// MENU seconds, then PLAY_DRAWS for PLAY seconds, so its processor use can be matched to the
// game's; with one quad it is the paced floor. Each prints one row per phase: frames, median,
// 99th percentile and longest interval between swaps, intervals over 25 and 40 ms per 1000,
// processor seconds per second. The game then lists every interval over 25 ms with the step of
// the game (procedure, frame service or platform call) that took longer than it usually does, and
// how many deaths of each kind play had.
//
//   pondix_bench_pacing game MENU PLAY [READY_FILE]      (READY_FILE is made at the first frame)
//   pondix_bench_pacing reference MENU PLAY MENU_DRAWS PLAY_DRAWS [WIDTHxHEIGHT]
//   (needs a display; see run_pacing.sh and scripts/bench_cpu.sh)
#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "floor_quad.h"
#include "frame_cost_services.h"
#include "game/frame/frame_steps.h"
#include "game/frame/loop_switch.h"
#include "game/frame/wait_frame.h"
#include "game/game.h"
#include "game/play/cheat_codes.h"
#include "game/scene/rm/direct3drm.h"
#include "game/shell/decimal_separator.h"
#include "game/shell/frm_game.h"
#include "game/shell/game_version.h"
#include "game/shell/kept_games.h"
#include "pacing_stats.h"
#include "platform/real_platform.h"
#include "platform/replay/recording_services.h"
#include "platform/replay/session_recorder.h"
#include "platform/system_clock.h"
#include "step_profile.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrameDelay = 18;
constexpr double kLongInterval = 25;

double MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The swap times of a run split into its two phases, with the processor time at each boundary,
// and where the time between swaps went.
class SwapRecord {
 public:
  SwapRecord(double menu_seconds, double play_seconds)
      : menu_ms_(menu_seconds * 1000), play_ms_(play_seconds * 1000) {}

  // Called right after each frame is swapped onto the screen.
  void Swapped() {
    const double now = MonotonicMs();
    if (!started_) {
      started_ = true;
      start_ = now;
      start_cpu_ = ProcessCpuMs();
    }
    (playing_ ? play_swaps_ : menu_swaps_).push_back(now);
    profile_.Shown(Phase(), now);
  }
  bool Started() const { return started_; }
  // The menu's time is up: play begins.
  bool MenuOver() const { return started_ && MonotonicMs() - start_ >= menu_ms_; }
  void StartPlay() {
    if (playing_) return;
    playing_ = true;
    play_start_ = MonotonicMs();
    play_start_cpu_ = ProcessCpuMs();
  }
  bool Playing() const { return playing_; }
  bool Over() const { return playing_ && MonotonicMs() - play_start_ >= play_ms_; }
  const char* Phase() const { return playing_ ? "play" : "menu"; }
  bench::StepProfile& Profile() { return profile_; }

  void Print(const std::string& program) const {
    const double end = MonotonicMs(), end_cpu = ProcessCpuMs();
    auto per_second = [](double cpu_ms, double wall_ms) {
      return wall_ms > 0 ? cpu_ms / wall_ms : 0.0;
    };
    std::printf("%s\n%s\n",
                bench::FormatRow(program, "menu", bench::Summarise(menu_swaps_),
                                 per_second(play_start_cpu_ - start_cpu_, play_start_ - start_))
                    .c_str(),
                bench::FormatRow(program, "play", bench::Summarise(play_swaps_),
                                 per_second(end_cpu - play_start_cpu_, end - play_start_))
                    .c_str());
    std::fflush(stdout);
  }

  // Every interval over kLongInterval of each phase with its cause, a count of the causes, and
  // the deaths and endings of play.
  void PrintLongIntervals() const {
    for (const char* phase : {"menu", "play"}) {
      // The nap of the frame wait takes whatever the frame leaves of its time: its oversleep
      // (beyond the nap asked for) is counted apart, and only that can be a cause.
      const auto long_ones = profile_.LongIntervals(phase, kLongInterval, {"Nap"});
      std::map<std::string, int> causes;
      for (const auto& interval : long_ones) {
        ++causes[interval.cause];
        std::printf("long %s %.2f ms (interval %d): %s %.2f ms (usually %.2f); steps:", phase,
                    interval.ms, interval.index, interval.cause.c_str(), interval.cause_ms,
                    interval.usual_ms);
        int shown = 0;
        for (const auto& [step, ms] : interval.steps) {
          if (ms < 0.05 || ++shown > 8) break;
          std::printf(" %s %.2f", step.c_str(), ms);
        }
        std::printf("\n");
      }
      std::printf("causes %s:", phase);
      if (causes.empty()) std::printf(" no interval over %.0f ms", kLongInterval);
      for (const auto& [cause, count] : causes) std::printf(" %s %d", cause.c_str(), count);
      std::printf("\n");
    }
    std::printf("deaths play: squashed %d, drowned %d, all %d; endings %d\n",
                profile_.Count("play", "Squash"), profile_.Count("play", "Sink"),
                profile_.Count("play", "KillFrog"), profile_.Count("play", "EndGame"));
    std::fflush(stdout);
  }

 private:
  double menu_ms_, play_ms_;
  bool started_ = false, playing_ = false;
  double start_ = 0, start_cpu_ = 0, play_start_ = 0, play_start_cpu_ = 0;
  std::vector<double> menu_swaps_, play_swaps_;
  bench::StepProfile profile_;
};

// The game's steps as they run, timed into the record's profile.
class ProfiledSteps : public pondix::StepObserver {
 public:
  explicit ProfiledSteps(SwapRecord& record) : record_(record) {}
  void StepBegins(const char* step) override { record_.Profile().Begin(step, MonotonicMs()); }
  void StepEnds() override { record_.Profile().End(MonotonicMs()); }

 private:
  SwapRecord& record_;
};

// A platform call timed as a step of its own.
class PlatformStep {
 public:
  PlatformStep(SwapRecord& record, const char* step) : record_(record) {
    record_.Profile().Begin(step, MonotonicMs());
  }
  ~PlatformStep() { record_.Profile().End(MonotonicMs()); }
  PlatformStep(const PlatformStep&) = delete;
  PlatformStep& operator=(const PlatformStep&) = delete;

 private:
  SwapRecord& record_;
};

// The game's devices on its window's GL context, as the game makes them; each frame shown is
// recorded once the window has swapped it.
class RecordingDevices : public platform::DeviceFactory {
 public:
  RecordingDevices(platform::SdlWindow& window, SwapRecord& record, fs::path ready_file)
      : window_(window), record_(record), ready_file_(std::move(ready_file)) {}

  std::shared_ptr<rm::Device> CreateDevice(rm::Direct3DRM& d3drm, int32_t width,
                                           int32_t height) override {
    return d3drm.CreateDeviceFromClipper(
        [this] {
          {
            const PlatformStep step(record_, "swap");
            window_.Present();
          }
          const bool first = !record_.Started();
          record_.Swapped();
          if (first && !ready_file_.empty()) std::ofstream(ready_file_) << "shown\n";
        },
        width, height);
  }

 private:
  platform::SdlWindow& window_;
  SwapRecord& record_;
  fs::path ready_file_;
};

constexpr float kLanes[] = {13, 6, -2, -9};
constexpr float kHop = 3.06f;  // how far a hop takes the frog

// No vehicle near the frog in the lanes from z to two hops ahead (toward -z).
bool RoadClear(const pondix::GameState& state, float z) {
  for (const rm::Vector& vehicle : state.VehiclePos) {
    if (vehicle.z > z + 2.5f || vehicle.z < z - 2 * kHop - 2.5f) continue;
    if (std::abs(vehicle.x - state.FrogPos.x) < 16) return false;
  }
  return true;
}

// A player who gets the frog run over and drowned by turns: for a squash it hops into the
// nearest lane of the road (back through the hedge if it is beyond it) and waits for a vehicle;
// for a drowning it crosses the road between the vehicles, lines up with a gap in the hedge and
// hops into the river. Each hop begins as soon as the frog stands still.
int PlayerKey(const pondix::GameState& state, bool drown) {
  namespace scan = platform::scan;
  const float x = state.FrogPos.x, z = state.FrogPos.z;
  const bool in_lane = std::any_of(std::begin(kLanes), std::end(kLanes),
                                   [z](float lane) { return std::abs(z - lane) < 2; });
  if (!drown) {
    if (z < -15) return scan::kDown;
    if (z > 12.5f) return scan::kUp;
    return in_lane ? 0 : scan::kDown;  // stand in the lane
  }
  if (z > -15) {
    // Off the road's lanes it waits until the way ahead is clear; in a lane it hops on.
    return in_lane || RoadClear(state, z) ? scan::kUp : 0;
  }
  if (z > -18 || z < -27) return scan::kUp;
  // Before the hedge: to the nearest gap (bushes stand at x = 34, 28, ... -32).
  float gap = x;
  float nearest = 1e9f;
  for (int i = 0; i < pondix::kBushCount; ++i) {
    const float bush = 34.0f - 6.0f * static_cast<float>(i);
    if (state.BushGap[static_cast<std::size_t>(i)] && std::abs(bush - x) < nearest) {
      nearest = std::abs(bush - x);
      gap = bush;
    }
  }
  if (x < gap - 1.6f) return scan::kLeft;  // the Left key hops toward +x
  if (x > gap + 1.6f) return scan::kRight;
  return scan::kUp;
}

// The real keyboard, read every frame as in the game, with the player's keys added: Return once
// the menu's time is up (and after each ending), then PlayerKey whenever the frog stands still.
class ScriptedKeys : public platform::Keyboard {
 public:
  ScriptedKeys(platform::Keyboard& real, SwapRecord& record) : real_(real), record_(record) {}
  void Attach(const pondix::GameState& state) { state_ = &state; }
  void Acquire() override { real_.Acquire(); }
  void GetDeviceState(platform::KeyState& keys) override {
    {
      const PlatformStep step(record_, "GetDeviceState");
      real_.GetDeviceState(keys);
    }
    if (state_ == nullptr) return;
    if (state_->GameMode == pondix::kModeMenu) {
      if (record_.MenuOver()) {
        record_.StartPlay();
        keys[platform::scan::kReturn] = 0x80;
      }
    } else if (state_->HopFrame == 0) {
      const bench::StepProfile& profile = record_.Profile();
      const bool drown = profile.Count("play", "Squash") > profile.Count("play", "Sink");
      const int key = PlayerKey(*state_, drown);
      if (key != 0) keys[static_cast<std::size_t>(key)] = 0x80;
    }
  }

 private:
  platform::Keyboard& real_;
  SwapRecord& record_;
  const pondix::GameState* state_ = nullptr;
};

// The real clock, its naps timed (what a nap took beyond the time asked is its oversleep); the
// run ends at the first frame wait after play's time is up.
class EndingClock : public platform::Clock {
 public:
  EndingClock(platform::Clock& real, SwapRecord& record) : real_(real), record_(record) {}
  int32_t TickCount() override {
    if (record_.Over()) throw bench::RunOver{};
    return real_.TickCount();
  }
  void Nap(int32_t milliseconds) override {
    const double start = MonotonicMs();
    {
      const PlatformStep step(record_, "Nap");
      real_.Nap(milliseconds);
    }
    record_.Profile().Move("Nap", "Nap overslept", MonotonicMs() - start - milliseconds);
  }

 private:
  platform::Clock& real_;
  SwapRecord& record_;
};

// The controllers' shake at a death, timed.
class TimedRumble : public platform::Rumble {
 public:
  TimedRumble(platform::Rumble& real, SwapRecord& record) : real_(real), record_(record) {}
  void Shake(int32_t milliseconds) override {
    const PlatformStep step(record_, "Rumble");
    real_.Shake(milliseconds);
  }

 private:
  platform::Rumble& real_;
  SwapRecord& record_;
};

int RunGame(double menu_seconds, double play_seconds, const fs::path& ready_file) {
  const fs::path work = fs::temp_directory_path() / ("pondix_pacing_" + std::to_string(getpid()));
  fs::create_directories(work);
  std::ofstream(work / "pondix.cfg", std::ios::binary)
      << "FALSE\r\n640\r\n480\r\nFALSE\r\nTRUE\r\nFALSE\r\n"
      << kFrameDelay << "\r\n";
  SwapRecord record(menu_seconds, play_seconds);
  int status = 0;
  {
    platform::EndSignals end_signals;
    platform::RealPlatform real(PONDIX_BIN_DIR, work / "pondix.cfg", PONDIX_MESH_READER,
                                end_signals, [&](platform::SdlWindow& window) {
                                  return std::make_unique<RecordingDevices>(window, record,
                                                                            ready_file);
                                });
    platform::Platform& services = real.Services();
    // The session is recorded and finished games kept, as the game does.
    replay::SessionRecorder recorder(pondix::GameVersion());
    recorder.AddFile(work / pondix::kCurrentReplay);
    ScriptedKeys player(services.keyboard, record);
    replay::RecordingKeyboard keys(player, recorder);
    replay::RecordingRandom random(recorder);
    replay::RecordingDialogs dialogs(services.dialogs, recorder, pondix::AnswerKept);
    EndingClock clock(services.clock, record);
    TimedRumble rumble(services.rumble, record);
    platform::Platform paced{clock,
                             keys,
                             services.sound,
                             dialogs,
                             services.window,
                             services.devices,
                             services.launcher,
                             random,
                             rumble,
                             services.data_directory,
                             services.settings_file,
                             services.mesh_reader};
    pondix::SessionKeeper keeper(recorder, random, work, pondix::GameVersion());
    ProfiledSteps steps(record);
    pondix::Game game(paced);
    game.shell.DecimalSeparator = pondix::UserDecimalSeparator();
    game.shell.Observer = &keeper;
    game.shell.Steps = &steps;
    player.Attach(game.state);
    try {
      pondix::frmGame_Load(game);
    } catch (const bench::RunOver&) {
      record.Print("game");
      record.PrintLongIntervals();
    } catch (const pondix::ProgramEnd& end) {
      std::fprintf(stderr, "the game ended early (exit code %d)\n", end.exit_code);
      status = 1;
    }
    keeper.Finish();
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return status;
}

// A window of the given size with the game's context and the game's frame wait, drawing `draws`
// floor quads a frame.
int RunReference(double menu_seconds, double play_seconds, int menu_draws, int play_draws,
                 int width, int height) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "cannot start the video system: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("pacing reference", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "cannot open a GL 3.3 window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  int status = 0;
  {
    bench::FloorQuad quad(width, height, [] {});
    SwapRecord record(menu_seconds, play_seconds);
    platform::SystemClock clock;
    // The game's frame wait: poll the tick count, handle the window's events, nap until one
    // millisecond after the frame delay has passed since the last return.
    int32_t last = 0;
    auto wait_frame = [&] {
      int32_t now = clock.TickCount();
      while (!pondix::FrameTimeElapsed(now, last, kFrameDelay)) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        const int64_t left =
            kFrameDelay -
            static_cast<int64_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(last)) + 1;
        clock.Nap(static_cast<int32_t>(std::clamp<int64_t>(left, 1, 10)));
        now = clock.TickCount();
      }
      last = now;
    };
    while (!record.Over()) {
      wait_frame();
      if (record.MenuOver()) record.StartPlay();
      const int draws = record.Playing() ? play_draws : menu_draws;
      for (int i = 0; i < draws; ++i) quad.DrawFrame();
      SDL_GL_SwapWindow(window);
      record.Swapped();
    }
    record.Print("reference");
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  return status;
}

void Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s game MENU_SECONDS PLAY_SECONDS [READY_FILE]\n"
               "       %s reference MENU_SECONDS PLAY_SECONDS MENU_DRAWS PLAY_DRAWS "
               "[WIDTHxHEIGHT]\n",
               program, program);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  const double menu_seconds = argc > 2 ? std::atof(argv[2]) : 0;
  const double play_seconds = argc > 3 ? std::atof(argv[3]) : 0;
  if (menu_seconds <= 0 || play_seconds <= 0) {
    Usage(argv[0]);
    return 2;
  }
  if ((argc == 6 || argc == 7) && mode == "reference") {
    const int menu_draws = std::atoi(argv[4]), play_draws = std::atoi(argv[5]);
    int width = 640, height = 480;
    if (argc == 7) {
      std::cmatch size;
      if (!std::regex_match(argv[6], size, std::regex("([1-9][0-9]{1,4})x([1-9][0-9]{1,4})"))) {
        Usage(argv[0]);
        return 2;
      }
      width = std::atoi(size[1].str().c_str());
      height = std::atoi(size[2].str().c_str());
    }
    if (menu_draws < 0 || play_draws < 0) {
      Usage(argv[0]);
      return 2;
    }
    return RunReference(menu_seconds, play_seconds, menu_draws, play_draws, width, height);
  }
  if ((argc == 4 || argc == 5) && mode == "game") {
    try {
      return RunGame(menu_seconds, play_seconds, argc == 5 ? fs::absolute(argv[4]) : fs::path());
    } catch (const std::exception& error) {
      std::fprintf(stderr, "pacing: %s\n", error.what());
      return 1;
    }
  }
  Usage(argv[0]);
  return 2;
}
