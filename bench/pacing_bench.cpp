// How steadily frames are shown: the real game (its window, clock, keyboard, sound and GL device)
// or a reference program with the same pacing loop and a fixed amount of drawing, each recording
// the time every frame is swapped onto the screen. The game stays MENU seconds in the menu after
// its first frame, then plays for PLAY seconds (hopping forward whenever the frog stands still,
// back into play after an ending). The reference draws MENU_DRAWS full-window textured quads a
// frame for MENU seconds, then PLAY_DRAWS for PLAY seconds, so its processor use can be matched
// to the game's. Each prints one row per phase: frames, median, 99th percentile and longest
// interval between swaps, intervals over 25 and 40 ms per 1000, processor seconds per second.
//
//   pondix_bench_pacing game MENU PLAY [READY_FILE]      (READY_FILE is made at the first frame)
//   pondix_bench_pacing reference MENU PLAY MENU_DRAWS PLAY_DRAWS
//   (needs a display; see run_pacing.sh)
#include <SDL.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "floor_quad.h"
#include "frame_cost_services.h"
#include "game/frame/loop_switch.h"
#include "game/frame/wait_frame.h"
#include "game/game.h"
#include "game/scene/rm/direct3drm.h"
#include "game/shell/decimal_separator.h"
#include "game/shell/frm_game.h"
#include "pacing_stats.h"
#include "platform/real_platform.h"
#include "platform/system_clock.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 480;
constexpr int kFrameDelay = 18;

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

// The swap times of a run split into its two phases, with the processor time at each boundary.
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

 private:
  double menu_ms_, play_ms_;
  bool started_ = false, playing_ = false;
  double start_ = 0, start_cpu_ = 0, play_start_ = 0, play_start_cpu_ = 0;
  std::vector<double> menu_swaps_, play_swaps_;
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
          window_.Present();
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

// The real keyboard, read every frame as in the game, with a player's keys added: Return once the
// menu's time is up (and after each ending), then a hop forward whenever the frog stands still.
class ScriptedKeys : public platform::Keyboard {
 public:
  ScriptedKeys(platform::Keyboard& real, SwapRecord& record) : real_(real), record_(record) {}
  void Attach(const pondix::GameState& state) { state_ = &state; }
  void Acquire() override { real_.Acquire(); }
  void GetDeviceState(platform::KeyState& keys) override {
    real_.GetDeviceState(keys);
    if (state_ == nullptr) return;
    if (state_->GameMode == pondix::kModeMenu) {
      if (record_.MenuOver()) {
        record_.StartPlay();
        keys[platform::scan::kReturn] = 0x80;
      }
    } else if (state_->HopFrame == 0) {
      keys[platform::scan::kUp] = 0x80;
    }
  }

 private:
  platform::Keyboard& real_;
  SwapRecord& record_;
  const pondix::GameState* state_ = nullptr;
};

// The real clock; the run ends at the first frame wait after play's time is up.
class EndingClock : public platform::Clock {
 public:
  EndingClock(platform::Clock& real, const SwapRecord& record) : real_(real), record_(record) {}
  int32_t TickCount() override {
    if (record_.Over()) throw bench::RunOver{};
    return real_.TickCount();
  }
  void Nap(int32_t milliseconds) override { real_.Nap(milliseconds); }

 private:
  platform::Clock& real_;
  const SwapRecord& record_;
};

int RunGame(double menu_seconds, double play_seconds, const fs::path& ready_file) {
  const fs::path work = fs::temp_directory_path() / ("pondix_pacing_" + std::to_string(getpid()));
  fs::create_directories(work);
  std::ofstream(work / "pondix.cfg", std::ios::binary)
      << "FALSE\r\n"
      << kWidth << "\r\n"
      << kHeight << "\r\nFALSE\r\nTRUE\r\nFALSE\r\n"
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
    ScriptedKeys keys(services.keyboard, record);
    EndingClock clock(services.clock, record);
    platform::Platform paced{clock,
                             keys,
                             services.sound,
                             services.dialogs,
                             services.window,
                             services.devices,
                             services.launcher,
                             services.random,
                             services.rumble,
                             services.data_directory,
                             services.settings_file,
                             services.mesh_reader};
    pondix::Game game(paced);
    game.shell.DecimalSeparator = pondix::UserDecimalSeparator();
    keys.Attach(game.state);
    try {
      pondix::frmGame_Load(game);
    } catch (const bench::RunOver&) {
      record.Print("game");
    } catch (const pondix::ProgramEnd& end) {
      std::fprintf(stderr, "the game ended early (exit code %d)\n", end.exit_code);
      status = 1;
    }
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return status;
}

// A window with the game's context and the game's frame wait, drawing `draws` floor quads a frame.
int RunReference(double menu_seconds, double play_seconds, int menu_draws, int play_draws) {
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
  SDL_Window* window =
      SDL_CreateWindow("pacing reference", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                       kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "cannot open a GL 3.3 window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);
  int status = 0;
  {
    bench::FloorQuad quad(kWidth, kHeight, [] {});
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
               "       %s reference MENU_SECONDS PLAY_SECONDS MENU_DRAWS PLAY_DRAWS\n",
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
  if (argc == 6 && mode == "reference") {
    const int menu_draws = std::atoi(argv[4]), play_draws = std::atoi(argv[5]);
    if (menu_draws < 0 || play_draws < 0) {
      Usage(argv[0]);
      return 2;
    }
    return RunReference(menu_seconds, play_seconds, menu_draws, play_draws);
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
