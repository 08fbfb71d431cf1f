// The cost of one frame of the real game, with the whole world built from the shipped art, at
// each display size of the settings program: median and 95th percentile of a frame's work (the
// update procedures, ReadKeys and RenderFrame through the GL device) in the menu and in play, the
// mean processor time of a frame (all threads, so the renderer's own threads count), the start-up
// time to the first menu frame without the waits the start-up prescribes, and what the last frame
// of play drew. A last row runs the same frames on a device that draws nothing: the cost of the
// game's own work. A size given measures only that size.
//
//   pondix_bench_frame_cost [frames per mode] [WIDTHxHEIGHT]
//   (needs a display; see run_frame_cost.sh)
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
  std::vector<double> menu_ms;
  std::vector<double> play_ms;
  std::vector<double> menu_cpu_ms;  // processor time of all threads
  std::vector<double> play_cpu_ms;
};

// Devices on the offscreen GL context, or headless ones (no context: they only walk the scene,
// which leaves the cost of everything but the drawing). The first frame shown marks the end of
// start-up; headless, measuring starts with the device.
class OffscreenDevices : public platform::DeviceFactory {
 public:
  OffscreenDevices(rm::OffscreenContext* context, std::function<void()> on_first_present)
      : context_(context), on_first_present_(std::move(on_first_present)) {}

  std::shared_ptr<rm::Device> CreateDevice(rm::Direct3DRM& d3drm, int32_t width,
                                           int32_t height) override {
    if (context_ == nullptr) {
      on_first_present_();
      return d3drm.CreateHeadlessDevice(width, height);
    }
    auto present = [this, inner = context_->Presenter()] {
      inner();
      if (on_first_present_) {
        on_first_present_();
        on_first_present_ = nullptr;
      }
    };
    return d3drm.CreateDeviceFromClipper(present, width, height);
  }

 private:
  rm::OffscreenContext* context_;
  std::function<void()> on_first_present_;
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

Result Measure(const Size& size, bool headless, int frames, const fs::path& work) {
  std::ofstream(work / "pondix.cfg", std::ios::binary)
      << "FALSE\r\n"
      << size.width << "\r\n"
      << size.height << "\r\nFALSE\r\nTRUE\r\nFALSE\r\n18\r\n";
  fs::current_path(work);

  std::unique_ptr<rm::OffscreenContext> context;
  if (!headless) context = std::make_unique<rm::OffscreenContext>(size.width, size.height, false);
  bench::FrameTimer timer;
  bench::BenchPlayer player(frames + 10);
  bench::SilentSound sound;
  bench::QuietDialogs dialogs;
  bench::BenchWindow window;
  bench::NoLauncher launcher;
  bench::FixedRandom random;
  const auto start = bench::RealClock::now();
  Result result;
  OffscreenDevices devices(context.get(), [&] {
    result.startup_ms =
        std::chrono::duration<double, std::milli>(bench::RealClock::now() - start).count();
    timer.StartMeasuring();
  });
  platform::Platform services{timer,   player,   sound,  dialogs,       window,
                              devices, launcher, random, PONDIX_BIN_DIR};
  pondix::Game game(services);
  timer.Attach(game.state);
  player.Attach(game.state);
  timer.StopAfterPlayFrames(frames + 10);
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
  }
  result.menu_ms = Settled(timer.MenuFrameMs());
  result.play_ms = Settled(timer.PlayFrameMs());
  result.menu_cpu_ms = Settled(timer.MenuFrameCpuMs());
  result.play_cpu_ms = Settled(timer.PlayFrameCpuMs());
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  Size only{0, 0};
  if (frames <= 0 || (argc > 2 && (std::sscanf(argv[2], "%dx%d", &only.width, &only.height) != 2 ||
                                   only.width <= 0 || only.height <= 0))) {
    std::fprintf(stderr, "usage: %s [frames per mode] [WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  const fs::path work =
      fs::temp_directory_path() / ("pondix_frame_cost_" + std::to_string(getpid()));
  fs::create_directories(work);
  int status = 0;
  std::printf("%-10s %12s %12s %12s %12s %12s %12s %12s %8s %10s\n", "size", "menu median",
              "menu p95", "menu cpu", "play median", "play p95", "play cpu", "start-up ms",
              "visuals", "triangles");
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
      const Result r = Measure(size, row.headless, frames, work);
      char label[32];
      if (row.headless) {
        std::snprintf(label, sizeof label, "no drawing");
      } else {
        std::snprintf(label, sizeof label, "%dx%d", size.width, size.height);
      }
      std::printf("%-10s %12.2f %12.2f %12.2f %12.2f %12.2f %12.2f %12.0f %8d %10d\n", label,
                  Percentile(r.menu_ms, 0.5), Percentile(r.menu_ms, 0.95), Mean(r.menu_cpu_ms),
                  Percentile(r.play_ms, 0.5), Percentile(r.play_ms, 0.95), Mean(r.play_cpu_ms),
                  r.startup_ms, r.visuals, r.faces);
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
