// The cost of one frame of the real game, with the whole world built from the shipped art, at
// each display size of the settings program: median and 95th percentile of a frame's work (the
// update procedures, ReadKeys and RenderFrame through the GL device) in the menu and in play, and
// the medians' ratios to the floor (clear, one full-window textured bilinear quad, swap: the least
// a frame can cost, measured at the same size in the same run, one floor frame after each frame
// of the game, so both see the same load on a shared machine); the mean processor time of a frame
// (all threads, so the renderer's own threads count), the start-up time to the first menu frame
// without the waits the start-up prescribes and without opening the GL driver, and what the last
// frame of play drew. A last row runs the same frames on a device that draws nothing: the cost of
// the game's own work. A size given measures only that size.
//
//   pondix_bench_frame_cost [frames per mode] [WIDTHxHEIGHT [SHOT_FOLDER]]
//   With a folder, the frames-th frame of the menu and of play is saved there as a picture
//   (menu-WxH.ppm, play-WxH.ppm): the game's motion is counted in frames and the bench's random
//   source is fixed, so two builds show the same moment.
//   With PONDIX_BENCH_FRAGMENTS=1 in the environment, a second table gives the median count of
//   fragments shaded and of samples that passed the depth test in a frame of the menu and of play,
//   in screens (the window's pixel count): the work of the fragment stage, the same on any load.
//   Counting waits for each frame's drawing, so the times of such a run are not comparable.
//   With PONDIX_BENCH_INSTRUCTIONS=menu or play, under callgrind started with --instr-atstart=no
//   (see run_instructions.sh), only the settled frames of that mode are counted, and the number of
//   frames counted is printed; with =floor, the floor frames run between the menu's.
//   (needs a display; see run_frame_cost.sh)
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "floor_quad.h"
#include "fragment_counter.h"
#include "frame_cost_services.h"
#include "game/frame/loop_switch.h"
#include "game/game.h"
#include "game/scene/rm/direct3drm.h"
#include "game/scene/rm/offscreen_context.h"
#include "game/shell/frm_game.h"

namespace {

namespace fs = std::filesystem;

struct Size {
  int width;
  int height;
};

struct Result {
  double startup_ms = 0;
  int visuals = 0;  // frame/mesh pairs and triangles drawn in the last frame
  int faces = 0;
  int draw_calls = 0;
  int counted_frames = 0;  // frames whose instructions callgrind counted
  std::vector<double> menu_ms;
  std::vector<double> play_ms;
  std::vector<double> menu_cpu_ms;  // processor time of all threads
  std::vector<double> play_cpu_ms;
  std::vector<double> floor_ms;  // the floor frame, interleaved with the game's
  std::vector<double> floor_cpu_ms;
  // Per frame, when fragments are counted: shaded and passed, in screens.
  std::vector<double> menu_shaded, menu_passed, play_shaded, play_passed;
};

// Whether this run counts fragments (PONDIX_BENCH_FRAGMENTS=1).
bool CountingFragments() {
  const char* value = std::getenv("PONDIX_BENCH_FRAGMENTS");
  return value != nullptr && std::string(value) == "1";
}

// The mode whose instructions callgrind counts (PONDIX_BENCH_INSTRUCTIONS), or "" for none.
std::string InstructionsMode() {
  const char* value = std::getenv("PONDIX_BENCH_INSTRUCTIONS");
  return value != nullptr ? std::string(value) : std::string();
}

// Devices on an offscreen GL context made with the first device, as the game's window makes its
// context after start-up has begun; or headless ones (no context: they only walk the scene, which
// leaves the cost of everything but the drawing). The first frame shown marks the end of
// start-up; headless, measuring starts with the device. With a context, the floor frame runs
// in the wait after every measured frame of the game.
class OffscreenDevices : public platform::DeviceFactory {
 public:
  OffscreenDevices(bool headless, bench::FrameTimer& timer, std::function<void()> on_first_present)
      : headless_(headless), timer_(timer), on_first_present_(std::move(on_first_present)) {}

  // Called with each finished frame of the game before it is shown.
  void OnFrame(std::function<void(int width, int height)> look) { look_ = std::move(look); }
  // Called with the fragments of each frame of the game shown, when they are counted.
  void OnCounts(std::function<void(const bench::FragmentCounter::Counts&)> counted) {
    counted_ = std::move(counted);
  }

  std::shared_ptr<rm::Device> CreateDevice(rm::Direct3DRM& d3drm, int32_t width,
                                           int32_t height) override {
    if (headless_) {
      on_first_present_();
      return d3drm.CreateHeadlessDevice(width, height);
    }
    if (context_ == nullptr) {
      // Opening the window system's GL driver is not the game's start-up work (the game's window
      // does it while the loading screen shows): its time is kept apart.
      const auto start = bench::RealClock::now();
      context_ = std::make_unique<rm::OffscreenContext>(width, height, false);
      context_ms_ =
          std::chrono::duration<double, std::milli>(bench::RealClock::now() - start).count();
      floor_ = std::make_unique<bench::FloorQuad>(width, height, context_->Presenter());
      if (counted_) {
        if (!bench::FragmentCounter::Available())
          throw std::runtime_error("this GL context cannot count fragments");
        counter_ = std::make_unique<bench::FragmentCounter>();
        counter_->Resume();
      }
      timer_.SetBetweenFrames([this] {
        // The floor's fragments are not the game's.
        if (counter_) counter_->Pause();
        floor_->DrawFrame();
        if (counter_) counter_->Resume();
      });
    }
    auto present = [this, inner = context_->Presenter(), width, height] {
      if (counter_) {
        counter_->Pause();
        counted_(counter_->Take());
        counter_->Resume();
      }
      if (look_) look_(width, height);
      inner();
      if (on_first_present_) {
        on_first_present_();
        on_first_present_ = nullptr;
      }
    };
    return d3drm.CreateDeviceFromClipper(present, width, height);
  }

  double ContextMs() const { return context_ms_; }

 private:
  bool headless_;
  bench::FrameTimer& timer_;
  std::function<void()> on_first_present_;
  std::function<void(int, int)> look_;
  std::function<void(const bench::FragmentCounter::Counts&)> counted_;
  std::unique_ptr<rm::OffscreenContext> context_;
  std::unique_ptr<bench::FloorQuad> floor_;  // these go before the context they draw in
  std::unique_ptr<bench::FragmentCounter> counter_;
  double context_ms_ = 0;
};

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5)];
}

double Mean(const std::vector<double>& values) {
  if (values.empty()) return 0;
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Drops the first frames of a mode: their draws upload the textures.
std::vector<double> Settled(const std::vector<double>& values) {
  constexpr size_t kSettle = 10;
  if (values.size() <= kSettle) return values;
  return std::vector<double>(values.begin() + kSettle, values.end());
}

// Writes the frame being drawn (the back buffer) as a binary PPM picture.
void SaveFrame(const fs::path& file, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (int y = height - 1; y >= 0; --y) {
    out.write(reinterpret_cast<const char*>(pixels.data()) + static_cast<size_t>(y) * width * 3,
              static_cast<std::streamsize>(width) * 3);
  }
}

// shots: a folder for the pictures of the frames-th frame of the menu and of play ("" for none).
Result Measure(const Size& size, bool headless, int frames, const fs::path& work,
               const fs::path& shots) {
  std::ofstream(work / "pondix.cfg", std::ios::binary)
      << "FALSE\r\n"
      << size.width << "\r\n"
      << size.height << "\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n";
  fs::current_path(work);

  bench::FrameTimer timer;
  // Play starts a frame after the measured menu frames: the frame that starts it draws the menu
  // once more and then builds play, and is neither the menu's nor play's.
  bench::BenchPlayer player(frames + 11);
  bench::SilentSound sound;
  bench::QuietDialogs dialogs;
  bench::BenchWindow window;
  bench::NoLauncher launcher;
  bench::FixedRandom random;
  bench::NoRumble rumble;
  const auto start = bench::RealClock::now();
  Result result;
  const OffscreenDevices* made = nullptr;
  OffscreenDevices devices(headless, timer, [&] {
    result.startup_ms =
        std::chrono::duration<double, std::milli>(bench::RealClock::now() - start).count() -
        made->ContextMs();
    timer.StartMeasuring();
  });
  made = &devices;
  int menu_frames = 0, play_frames = 0;
  const pondix::GameState* state = nullptr;
  if (!shots.empty()) {
    devices.OnFrame([&](int width, int height) {
      const bool playing = state->GameMode == pondix::kModePlaying;
      if (++(playing ? play_frames : menu_frames) != frames) return;
      char name[64];
      std::snprintf(name, sizeof name, "%s-%dx%d.ppm", playing ? "play" : "menu", width, height);
      SaveFrame(shots / name, width, height);
    });
  }
  if (CountingFragments() && !headless) {
    const double screen = static_cast<double>(size.width) * size.height;
    devices.OnCounts([&result, &state, screen](const bench::FragmentCounter::Counts& counts) {
      const bool playing = state->GameMode == pondix::kModePlaying;
      (playing ? result.play_shaded : result.menu_shaded)
          .push_back(static_cast<double>(counts.shaded) / screen);
      (playing ? result.play_passed : result.menu_passed)
          .push_back(static_cast<double>(counts.passed) / screen);
    });
  }
  platform::Platform services{timer,
                              player,
                              sound,
                              dialogs,
                              window,
                              devices,
                              launcher,
                              random,
                              rumble,
                              PONDIX_BIN_DIR,
                              work / "pondix.cfg",
                              PONDIX_MESH_READER};
  pondix::Game game(services);
  // The frame's own work is measured: a frame is shown as soon as it is drawn.
  game.shell.ShowAtOnce = true;
  state = &game.state;
  timer.Attach(game.state);
  player.Attach(game.state);
  timer.StopAfterPlayFrames(frames + 10);
  if (const std::string mode = InstructionsMode(); !mode.empty() && !headless) {
    if (mode != "menu" && mode != "play" && mode != "floor")
      throw std::runtime_error("PONDIX_BENCH_INSTRUCTIONS is menu, play or floor, not '" + mode +
                               "'");
    if (mode == "floor") {
      timer.CountFloorInstructions();
    } else {
      timer.CountInstructionsOf(mode == "play", frames);
    }
  }
  try {
    pondix::frmGame_Load(game);
  } catch (const bench::RunOver&) {
  } catch (const pondix::ProgramEnd& end) {
    throw std::runtime_error("the game ended early (exit code " + std::to_string(end.exit_code) +
                             ")");
  }
  if (game.shell.Device) {
    result.visuals = game.shell.Device->Stats().visuals_drawn;
    result.faces = game.shell.Device->Stats().faces_drawn;
    result.draw_calls = game.shell.Device->Stats().draw_calls;
  }
  result.counted_frames = timer.CountedFrames();
  result.menu_ms = Settled(timer.MenuFrameMs());
  result.play_ms = Settled(timer.PlayFrameMs());
  result.menu_cpu_ms = Settled(timer.MenuFrameCpuMs());
  result.play_cpu_ms = Settled(timer.PlayFrameCpuMs());
  result.floor_ms = Settled(timer.BetweenMs());
  result.floor_cpu_ms = Settled(timer.BetweenCpuMs());
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  Size only{0, 0};
  if (frames <= 0 || (argc > 2 && (std::sscanf(argv[2], "%dx%d", &only.width, &only.height) != 2 ||
                                   only.width <= 0 || only.height <= 0))) {
    std::fprintf(stderr, "usage: %s [frames per mode] [WIDTHxHEIGHT [SHOT_FOLDER]]\n", argv[0]);
    return 2;
  }
  const fs::path shots = argc > 3 ? fs::absolute(argv[3]) : fs::path();
  const fs::path work =
      fs::temp_directory_path() / ("pondix_frame_cost_" + std::to_string(getpid()));
  fs::create_directories(work);
  int status = 0;
  std::printf("%-10s %7s %7s %6s %7s %6s %8s %8s %9s %8s %8s %8s %7s %9s %5s\n", "size", "floor",
              "menu", "x", "play", "x", "menu p95", "play p95", "floor cpu", "menu cpu", "play cpu",
              "start-up", "visuals", "triangles", "draws");
  struct Row {
    Size size;
    bool headless;
  };
  for (const Row row : {Row{{320, 240}, false}, Row{{512, 384}, false}, Row{{640, 480}, false},
                        Row{{800, 600}, false}, Row{{1024, 768}, false}, Row{{640, 480}, true}}) {
    const Size size = row.size;
    if (only.width != 0 && (row.headless || size.width != only.width || size.height != only.height))
      continue;
    try {
      const Result r = Measure(size, row.headless, frames, work, shots);
      char label[32];
      if (row.headless) {
        std::snprintf(label, sizeof label, "no drawing");
      } else {
        std::snprintf(label, sizeof label, "%dx%d", size.width, size.height);
      }
      const double floor = Percentile(r.floor_ms, 0.5);
      const double menu = Percentile(r.menu_ms, 0.5);
      const double play = Percentile(r.play_ms, 0.5);
      auto ratio = [floor](double ms) { return floor > 0 ? ms / floor : 0.0; };
      std::printf(
          "%-10s %7.2f %7.2f %6.2f %7.2f %6.2f %8.2f %8.2f %9.2f %8.2f %8.2f %8.0f %7d %9d %5d\n",
          label, floor, menu, ratio(menu), play, ratio(play), Percentile(r.menu_ms, 0.95),
          Percentile(r.play_ms, 0.95), Mean(r.floor_cpu_ms), Mean(r.menu_cpu_ms),
          Mean(r.play_cpu_ms), r.startup_ms, r.visuals, r.faces, r.draw_calls);
      if (!r.menu_shaded.empty()) {
        std::printf(
            "%-10s fragments a frame, in screens: menu %.3f shaded, %.3f passed; play %.3f "
            "shaded, %.3f passed\n",
            label, Percentile(Settled(r.menu_shaded), 0.5), Percentile(Settled(r.menu_passed), 0.5),
            Percentile(Settled(r.play_shaded), 0.5), Percentile(Settled(r.play_passed), 0.5));
      }
      if (r.counted_frames > 0) {
        std::printf("%-10s instructions counted over %d frames of the %s\n", label,
                    r.counted_frames, InstructionsMode().c_str());
      }
      std::fflush(stdout);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "frame cost at %dx%d: %s\n", size.width, size.height, error.what());
      status = 1;
    }
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return status;
}
