// Median and 95th-percentile time to draw one frame (Clear, Render, Update) of a scene of 60
#include <unistd.h>
// frames and 40 meshes, at 640x480 and 1024x768, through the GL device on the current display.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_scene.h"
#include "game/scene/rm/offscreen_context.h"

namespace {

struct Size {
  int width, height;
};

struct Shading {
  const char* name;
  int quality;
};

// Processor time of the whole process (all of the renderer's threads), in milliseconds.
double ProcessCpuMs() {
  // User and system time are added, so work the driver does in the kernel on behalf of this
  // process counts too.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Takes the values by copy, so sorting leaves the caller's list in frame order. The index is
// rounded to the nearest: 200 values at p 0.95 give 0.95 * 199 + 0.5 = 189.55, so index 189. At p
// 0.5 they give index 100, the upper of the two middle values. An empty list would make size() - 1
// wrap around.
double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<size_t>(p * (values.size() - 1) + 0.5)];
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number becomes 0 and ends in the usage message. A positive count also
  // guarantees that Percentile gets at least one time and that the division by frames is valid.
  const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: %s [frames per size]\n", argv[0]);
    return 2;
  }
  // The process id in the name keeps two runs at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pondix_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  int status = 0;
  try {
    std::printf("%-10s %-8s %7s %7s %10s %10s %10s %13s\n", "size", "shading", "frames", "meshes",
                "triangles", "median ms", "p95 ms", "cpu ms/frame");
    for (const auto& [size, shading] :
         {std::pair{Size{640, 480}, Shading{"gouraud", rm::kQualityGouraud}},
          std::pair{Size{640, 480}, Shading{"flat", rm::kQualityFlat}},
          std::pair{Size{1024, 768}, Shading{"gouraud", rm::kQualityGouraud}},
          std::pair{Size{1024, 768}, Shading{"flat", rm::kQualityFlat}}}) {
      // Each case builds its own context, scene and device, so nothing carries over from the case
      // before. The context is declared first and therefore destroyed last, after the device and
      // viewport that draw through it.
      rm::OffscreenContext context(size.width, size.height, true);
      rm::Direct3DRM d3drm{PONDIX_MESH_READER};
      BenchScene scene = BuildBenchScene(d3drm, folder);
      auto device = d3drm.CreateDeviceFromClipper(context.Presenter(), size.width, size.height);
      auto viewport = d3drm.CreateViewport(device, scene.camera, 0, 0, size.width, size.height);
      viewport->SetBack(2000);
      device->SetQuality(shading.quality);
      device->SetDither(1);
      std::vector<double> times;
      double cpu_start = 0;
      // The first 20 frames are drawn but not measured, so one-time setup costs stay out of the
      // figures. With 200 frames asked for, the loop runs 220 times and times holds 200 entries.
      for (int i = 0; i < frames + 20; ++i) {
        // The movers turn before the clock starts, so their cost is left out of the frame times,
        // though the processor time includes it from the second measured frame on.
        for (auto& mover : scene.movers) mover->AddRotation(rm::Frame::kBefore, 0, 1, 0, 0.02f);
        if (i == 20) cpu_start = ProcessCpuMs();
        const auto start = std::chrono::steady_clock::now();
        viewport->Clear(7);
        viewport->Render(scene.root);
        device->Update();
        const auto end = std::chrono::steady_clock::now();
        if (i >= 20)
          times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      }
      char label[32];
      std::snprintf(label, sizeof label, "%dx%d", size.width, size.height);
      // Processor time is summed over all threads, so it can exceed the wall time of a frame.
      const double cpu_per_frame = (ProcessCpuMs() - cpu_start) / frames;
      std::printf("%-10s %-8s %7d %7d %10d %10.2f %10.2f %13.2f\n", label, shading.name, frames,
                  scene.mesh_count, device->Stats().faces_drawn, Percentile(times, 0.5),
                  Percentile(times, 0.95), cpu_per_frame);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "render benchmark: %s\n", error.what());
    status = 1;
  }
  // Reached after a failure as well, since the handler above only sets the status.
  std::filesystem::remove_all(folder);
  return status;
}
